/*
 * Runs the clock window. The constructor builds the layout, the palette, the analog clock and five
 * interval timers, and wires every control and timer to a handler. Form_Load then seeds the
 * randomness, sets up the volume and the sounds, fills the seven-entry playlist from the program
 * folder, and shows the window centred. Playback runs from Operation_Click or Playbutton_Click
 * through Play and StartPlay to startPlaySteps, which puts one new engine in all three Media
 * pointers. ModTimer then polls that engine each second to update the elapsed caption and the
 * progress knob, and it ends play when the song ends. StopPlay, releaseEngine and Form_Unload take
 * this down again.
 */
#include "Horatell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "EqualizerFrames.h"
#include "FontMapping.h"
#include "Playlist.h"
#include "ProgramFolder.h"
#include "Rounding.h"
#include "TimeValues.h"
#include "WindowHints.h"
#include "ui_Horatell.h"

// Outside any namespace: the resource initialiser is declared where this is called.
static void loadArtwork() {
    Q_INIT_RESOURCE(resources);
}

namespace {

const QString ApplicationTitle = QStringLiteral("Horatell");

// Passes the byte count explicitly, so the whole std::string is converted, embedded null bytes
// included, with no scan for a terminator.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Horatell::Horatell(const HoratellServices& services, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool),
      ui(std::make_unique<Ui::Horatell>()),
      sounds(services.wavePlayer, services.timeOfDay, services.pump),
      masterVolume(services.ports),
      services_(services) {
    // Runs before setupUi so that resource images named by the layout can be found while the
    // controls are built.
    loadArtwork();
    ui->setupUi(this);
    toolkit::mapLayoutFonts(this);
    setWindowTitle(ApplicationTitle);
    setFixedSize(364, 356);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0x00));
    setPalette(colours);
    // A frameless tool window is never active without a window manager; tooltips
    // should show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    // Made only after setupUi, because it takes the Pico control that the layout creates by
    // reference.
    clock = std::make_unique<analog::AnalogClock>(services_.timeOfDay, *ui->Pico);

    // The timers count from the moment the window exists, in the layout's order.
    EqualTimer2 = new toolkit::IntervalTimer(25, false, this);
    EqualTimer1 = new toolkit::IntervalTimer(25, false, this);
    CurrentTimer = new toolkit::IntervalTimer(1000, true, this);
    ModTimer = new toolkit::IntervalTimer(1000, false, this);
    HeadTimer = new toolkit::IntervalTimer(1000, true, this);

    // Each tick goes to one handler on this window; the timers have this window as their parent,
    // so they go when it goes.
    connect(EqualTimer2, &toolkit::IntervalTimer::tick, this, &Horatell::EqualTimer2_Timer);
    connect(EqualTimer1, &toolkit::IntervalTimer::tick, this, &Horatell::EqualTimer1_Timer);
    connect(CurrentTimer, &toolkit::IntervalTimer::tick, this, &Horatell::CurrentTimer_Timer);
    connect(ModTimer, &toolkit::IntervalTimer::tick, this, &Horatell::ModTimer_Timer);
    connect(HeadTimer, &toolkit::IntervalTimer::tick, this, &Horatell::HeadTimer_Timer);

    connect(ui->Pico, &toolkit::PictureBox::mouseMoved, this, &Horatell::Pico_MouseMove);
    connect(ui->Svensk, &toolkit::PictureBox::mouseMoved, this, &Horatell::Svensk_MouseMove);
    connect(ui->ExitNow, &QAbstractButton::clicked, this, &Horatell::ExitNow_Click);
    connect(ui->StopIt, &QAbstractButton::clicked, this, &Horatell::StopIt_Click);
    connect(ui->Operation, &QAbstractButton::clicked, this, &Horatell::Operation_Click);
    connect(ui->Playbutton, &toolkit::PictureBox::clicked, this, &Horatell::Playbutton_Click);
    connect(ui->StopButton, &toolkit::PictureBox::clicked, this, &Horatell::StopButton_Click);
    connect(ui->Minusbutton, &toolkit::PictureBox::clicked, this, &Horatell::Minusbutton_Click);
    connect(ui->PlusButton, &toolkit::PictureBox::clicked, this, &Horatell::Plusbutton_Click);
}

Horatell::~Horatell() = default;

// ---- Window -------------------------------------------------------------------------

void Horatell::Form_Load() {
    // Seeds the equalizer randomness from the time of day, so runs started at different seconds
    // draw different bar patterns.
    random_.seed(static_cast<float>(services_.timeOfDay.secondsSinceMidnight()));
    masterVolume.InitVolumeScale();
    sounds.WFileInit();
    // Each playlist path is this folder with a file name appended, so the folder needs its
    // trailing separator; the sounds get the same folder.
    ProgramFolder = toolkit::withOneTrailingSeparator(services_.applicationFolder);
    sounds.setProgramFolder(ProgramFolder);
    // Fills all seven entries, so PlaylistFileNames needs at least Playlist.size() names.
    for (std::size_t k = 0; k < Playlist.size(); ++k) {
        Playlist[k] = ProgramFolder + std::string(player::PlaylistFileNames[k]);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Puts the window's centre on the screen's centre. On a 1920x1080 screen the screen centre
        // is (959,539) and the 364x356 window's centre is (181,177), so the window's top-left goes
        // to (778,362).
        move(screen->geometry().center() - rect().center());
    }
    toolkit::keepOutOfTaskbar(this);
    show();
    sounds.ChimesEnabled = true;
    // Paints at once instead of waiting for the event loop.
    repaint();
}

void Horatell::releaseEngine() {
    // Dropping all three pointers lets the shared engine go once nothing else holds a reference to
    // it.
    MediaControl.reset();
    MediaPosition.reset();
    MediaAudio.reset();
}

void Horatell::Form_Unload() {
    // A second close event or a second call returns here, so the stop, the release and the quit
    // each run once.
    if (unloaded_) {
        return;
    }
    unloaded_ = true;
    StopPlay();
    releaseEngine();
    // A tool window closing does not end the application by itself.
    QCoreApplication::quit();
}

void Horatell::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// Stops and releases before close(). The closeEvent that follows runs Form_Unload, and its
// StopPlay then finds no engine and returns at once.
void Horatell::ExitNow_Click() {
    StopPlay();
    releaseEngine();
    close();
    QCoreApplication::quit();
}

void Horatell::CurrentTimer_Timer() {
    // Each tick rewrites the digital caption from the seconds since midnight, as regionalTime_
    // formats them.
    ui->DigitHolder->setCaption(
        fromUtf8(regionalTime_.of(services_.timeOfDay.secondsSinceMidnight())));
}

void Horatell::Pico_MouseMove() {
    // Processes pending events once while the mouse moves over the clock face.
    services_.pump.pumpOnce();
}

// ---- Clock --------------------------------------------------------------------------

void Horatell::HeadTimer_Timer() {
    // The hands move first, and then ClockBells checks whether a bell is due.
    clock->tick();
    ClockBells();
}

// ---- Music --------------------------------------------------------------------------

void Horatell::clearLevelMeters() {
    ui->Equalizer1->clear();
    ui->Equalizer2->clear();
}

void Horatell::switchMusicTimersOff() {
    EqualTimer1->setEnabled(false);
    EqualTimer2->setEnabled(false);
    ModTimer->setEnabled(false);
}

void Horatell::Operation_Click() {
    clearLevelMeters();
    switchMusicTimersOff();
    ui->ModHolder->setVisible(true);
    ModTimer->setEnabled(true);
    // The song is taken before the index moves, so the first press plays entry 0.
    CurrentSong = Playlist[static_cast<std::size_t>(PlaylistIndex)];
    Play();
    // Wraps after entry 6: 5 becomes 6, then 6 becomes 0, which covers all seven entries. The
    // index moves on even when Play fails.
    PlaylistIndex = PlaylistIndex + 1 > 6 ? 0 : PlaylistIndex + 1;
}

void Horatell::Play() {
    StartPlay();
}

void Horatell::StartPlay() {
    // On any failed step, StopPlay silences whichever engine MediaControl holds by then. That is
    // the new engine if it was already stored.
    if (!startPlaySteps()) {
        StopPlay();
    }
}

bool Horatell::startPlaySteps() {
    // A null engine fails before any pointer changes, so the previous engine stays in place.
    std::shared_ptr<player::MediaEngine> engine = services_.engines.create();
    if (!engine) {
        return false;
    }
    // The old engine object goes with its last reference and falls silent.
    MediaControl = engine;
    MediaPosition = engine;
    MediaAudio = engine;
    // The engine is stored before RenderFile, so any failure from here on leaves it where StopPlay
    // can stop it.
    if (!MediaControl->RenderFile(CurrentSong)) {
        return false;
    }
    ui->Melodi->setCaption(fromUtf8(player::TitleFromPath(CurrentSong)));
    ui->MaxDuration->setCaption(fromUtf8(player::durationText(MediaPosition->Duration())));
    // Reads the volume levels and places the volume head; a failed read ends the start before Run.
    if (!VolumeStatus()) {
        return false;
    }
    if (!MediaControl->Run()) {
        return false;
    }
    Playing = true;
    ModTimer->setEnabled(true);
    // The caption names the one song playing, whatever it showed before.
    setWindowTitle(ApplicationTitle + QStringLiteral(" [") + fromUtf8(CurrentSong) +
                   QStringLiteral("]"));
    return true;
}

void Horatell::StopPlay() {
    // With no engine ever created there is nothing to stop, and the captions, timers and progress
    // bar are left as they are.
    if (!MediaControl) {
        return;
    }
    MediaControl->Stop();
    ui->lblTimer->setCaption(QString());
    ui->picProgBack->setVisible(false);
    setWindowTitle(ApplicationTitle);
    ModTimer->setEnabled(false);
    EqualTimer1->setEnabled(false);
    EqualTimer2->setEnabled(false);
    ui->ModHolder->setVisible(false);
}

void Horatell::Playbutton_Click() {
    clearLevelMeters();
    sounds.PressButton(*ui->Playbutton);
    Play();
}

// Stops only the engine and the timers. Unlike StopPlay, it leaves the elapsed caption, the
// progress bar and ModHolder as they are.
void Horatell::StopButton_Click() {
    if (MediaControl) {
        MediaControl->Stop();
    }
    switchMusicTimersOff();
    sounds.PressButton(*ui->StopButton);
    clearLevelMeters();
}

void Horatell::StopIt_Click() {
    StopPlay();
    switchMusicTimersOff();
}

void Horatell::ModTimer_Timer() {
    // Playing is set true only by startPlaySteps and set false only below, so after a stop it is
    // the disabled timer that halts the polling.
    if (!Playing || !MediaPosition) {
        return;
    }
    const double duration = MediaPosition->Duration();
    const double position = MediaPosition->CurrentPosition();
    // Reaching the duration counts as the end: a position of 180 in a song of 180 stops play here.
    if (position >= duration) {
        StopPlay();
        Playing = false;
        ModTimer->setEnabled(false);
        return;
    }
    const auto elapsed =
        static_cast<std::int32_t>(toolkit::roundHalfEven(MediaPosition->CurrentPosition()));
    ui->lblTimer->setCaption(fromUtf8(ToTimeValues(elapsed)));
    // Past about nine hours the slider holds at the last position it can show.
    const std::int64_t shown =
        std::min<std::int64_t>(toolkit::roundHalfEven(MediaPosition->CurrentPosition()),
                               std::numeric_limits<std::int16_t>::max());
    // An int16 holds at most 32767 seconds, so a position of 40000 s is shown as 32767.
    ShowTime(static_cast<std::int16_t>(shown));
}

std::string Horatell::ToTimeValues(std::int32_t seconds) {
    const player::TimeValues values = player::splitSeconds(seconds);
    // Switches both equalizer timers on once the split seconds pass 3; nothing here switches them
    // off again.
    if (values.minutes >= 0 && values.seconds > 3) {
        EqualTimer1->setEnabled(true);
        EqualTimer2->setEnabled(true);
    }
    return player::timeValuesText(values);
}

void Horatell::ShowTime(std::int16_t iDur) {
    ui->picProgBack->setVisible(true);
    ui->picProgBack->clear();
    ui->picProg->clear();
    ui->picProg->setBackColor(QColor(0, 0, 255));
    // Dividing by the double duration makes the quotient a double. For example, 30 s of a 120 s
    // song on a track 200 wide gives x = 50.
    const double x = iDur / MediaPosition->Duration() * ui->picProgBack->scaleWidth();
    ui->picProg->moveTo(static_cast<double>(static_cast<std::int32_t>(toolkit::roundHalfEven(x))),
                        0);
    // Lets pending paints run before the next tick.
    services_.pump.pumpOnce();
}

void Horatell::EqualTimer1_Timer() {
    AnimateEqualizer1();
}
void Horatell::EqualTimer2_Timer() {
    AnimateEqualizer2();
}
// Both meters draw from the single random_ source seeded in Form_Load.
void Horatell::AnimateEqualizer1() {
    player::drawSingleBarFrame(*ui->Equalizer1, random_);
}
void Horatell::AnimateEqualizer2() {
    player::drawMultiBarFrame(*ui->Equalizer2, random_);
}

// ---- Volume -------------------------------------------------------------------------

void Horatell::placeVolumeHead() {
    // The head's left edge comes from the master volume's current state, so every volume change
    // ends with this call.
    ui->HeadVolume->setLeft(masterVolume.headX());
}

bool Horatell::VolumeStatus() {
    // The head is placed even when the read fails, and the caller still gets the read result.
    const bool read = masterVolume.VolumeStatus();
    placeVolumeHead();
    return read;
}

void Horatell::Minusbutton_Click() {
    masterVolume.Minusbutton_Click();
    placeVolumeHead();
}

void Horatell::Plusbutton_Click() {
    masterVolume.Plusbutton_Click();
    placeVolumeHead();
}
