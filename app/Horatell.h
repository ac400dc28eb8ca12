#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "AnalogClock.h"
#include "HoratellServices.h"
#include "IntervalTimer.h"
#include "MasterVolume.h"
#include "RandomSource.h"
#include "RegionalTimeText.h"
#include "Sounds.h"

namespace Ui {
class Horatell;
}

// The clock window. It owns every control, timer and field of the program; each event
// of the program is one of its handlers, and the substance lies in the parts it
// composes: the analog clock, the sounds, the player pieces and the master volume.
class Horatell : public QWidget {
    Q_OBJECT
public:
    explicit Horatell(const HoratellServices& services, QWidget* parent = nullptr);
    ~Horatell() override;

    // Window
    void Form_Load();
    void Form_Unload();
    void ExitNow_Click();
    void CurrentTimer_Timer();
    void Pico_MouseMove();

    // Clock and sounds
    void HeadTimer_Timer();
    void ClockBells() { sounds.ClockBells(); }
    void Svensk_MouseMove() { sounds.Svensk_MouseMove(); }

    // Music
    void Operation_Click();
    void Play();
    void StartPlay();
    void StopPlay();
    void Playbutton_Click();
    void StopButton_Click();
    void StopIt_Click();
    void ModTimer_Timer();
    std::string ToTimeValues(std::int32_t seconds);
    void ShowTime(std::int16_t iDur);
    void EqualTimer1_Timer();
    void EqualTimer2_Timer();
    void AnimateEqualizer1();
    void AnimateEqualizer2();

    // Volume
    bool VolumeStatus();
    void Minusbutton_Click();
    void Plusbutton_Click();

    std::unique_ptr<Ui::Horatell> ui;
    toolkit::IntervalTimer* EqualTimer2;
    toolkit::IntervalTimer* EqualTimer1;
    toolkit::IntervalTimer* CurrentTimer;
    toolkit::IntervalTimer* ModTimer;
    toolkit::IntervalTimer* HeadTimer;

    std::string ProgramFolder;
    std::unique_ptr<analog::AnalogClock> clock;  // draws on Pico, made once the layout stands
    sound::Sounds sounds;
    volume::MasterVolume masterVolume;

    std::array<std::string, 7> Playlist;
    int PlaylistIndex = 0;
    std::string CurrentSong;
    bool Playing = false;
    std::shared_ptr<player::MediaEngine> MediaControl;
    std::shared_ptr<player::MediaEngine> MediaPosition;
    std::shared_ptr<player::MediaEngine> MediaAudio;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool startPlaySteps();
    void releaseEngine();
    void placeVolumeHead();
    void switchMusicTimersOff();
    void clearLevelMeters();

    HoratellServices services_;
    toolkit::SeededRandom random_;
    toolkit::RegionalTimeText regionalTime_;
    bool unloaded_ = false;
};
