// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace horatell::app {

namespace {

// Gives a control its object name and hands back the same pointer, so a control is made and named
// in one expression; labelFor builds its label's name from this one, so naming has to come first.
template <class Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

QTime qTimeOf(toolkit::ClockTime time) {
    return QTime(time.hour, time.minute);
}

// Seconds are always 0, since the edits show only hours and minutes: 22:30 in an edit becomes {22,
// 30, 0}.
toolkit::ClockTime clockTimeOf(const QTime& time) {
    return {time.hour(), time.minute(), 0};
}

// A 24-hour edit without seconds, matching clockTimeOf, which keeps hours and minutes only.
QTimeEdit* timeEdit(const char* name, QWidget* parent) {
    auto* edit = named(new QTimeEdit(parent), name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

// A row's label, with the control it names as its buddy (its mnemonic focuses it, and
// screen readers read it as the control's name).
QLabel* labelFor(const QString& text, QWidget* control, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    label->setObjectName(control->objectName() + QStringLiteral("Label"));
    return label;
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("preferencesDialog"));
    setWindowTitle(tr("Horatell Preferences"));

    chimes_ = named(new QCheckBox(tr("&Chimes at the quarters"), this), "chimesCheck");
    quarters_ = named(new QComboBox(this), "quartersCombo");
    // In the order of sound::QuarterAction.
    quarters_->addItems({tr("Strike"), tr("Say the time"), tr("Strike, then say the time")});
    speakTheTime_ =
        named(new QCheckBox(tr("&Speak the time over the flag"), this), "speakTheTimeCheck");
    voice_ = named(new QComboBox(this), "voiceCombo");
    // In the order of Voice.
    voice_->addItems({tr("The clock's recordings"), tr("The desktop's speech")});
    clockVolume_ = named(new QSlider(Qt::Horizontal, this), "clockVolumeSlider");
    // The loudness as a percentage: arrow keys move it by 5, Page Up and Page Down by 10.
    clockVolume_->setRange(0, 100);
    clockVolume_->setSingleStep(5);
    clockVolume_->setPageStep(10);
    clockVolumeText_ = named(new QLabel(this), "clockVolumeText");
    // Wide enough for the widest text, "100 %", so the slider does not shift as the number shrinks
    // to "5 %".
    clockVolumeText_->setMinimumWidth(
        clockVolumeText_->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    quietHours_ = named(new QCheckBox(tr("&Quiet hours"), this), "quietHoursCheck");
    quietFrom_ = timeEdit("quietFromEdit", this);
    quietUntil_ = timeEdit("quietUntilEdit", this);
    quietAtWeekends_ =
        named(new QCheckBox(tr("Also all day at &weekends"), this), "quietAtWeekendsCheck");
    keepAbove_ = named(new QCheckBox(tr("&Keep above other windows"), this), "keepAboveCheck");
    startWithSession_ =
        named(new QCheckBox(tr("Start with the desktop s&ession"), this), "startWithSessionCheck");
    clockVolume_->setAccessibleDescription(
        tr("The loudness of the chimes, the voice and the clicks; the music keeps its own"));
    quietUntil_->setAccessibleDescription(tr("The quarter at this time sounds again"));

    auto* form = new QFormLayout;
    form->addRow(chimes_);
    form->addRow(labelFor(tr("At the q&uarters:"), quarters_, this), quarters_);
    form->addRow(speakTheTime_);
    form->addRow(labelFor(tr("&Voice:"), voice_, this), voice_);
    auto* loudness = new QHBoxLayout;
    loudness->addWidget(clockVolume_);
    loudness->addWidget(clockVolumeText_);
    form->addRow(labelFor(tr("The clock's own &loudness:"), clockVolume_, this), loudness);
    form->addRow(quietHours_);
    form->addRow(labelFor(tr("&From:"), quietFrom_, this), quietFrom_);
    form->addRow(labelFor(tr("U&ntil:"), quietUntil_, this), quietUntil_);
    form->addRow(quietAtWeekends_);
    form->addRow(keepAbove_);
    form->addRow(startWithSession_);

    auto* buttons = new QDialogButtonBox(this);
    // The only button rejects the dialog; nothing is lost by that, because every change has
    // already gone out through settingsChanged.
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Top to bottom, as the form reads.
    QWidget* const order[] = {chimes_,          quarters_,   speakTheTime_,     voice_,
                              clockVolume_,     quietHours_, quietFrom_,        quietUntil_,
                              quietAtWeekends_, keepAbove_,  startWithSession_, close};
    // Chains each control to the one before it: the twelve entries give eleven calls, from the
    // chimes box down to Close.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    // Fills the form with the default settings before any change signal is connected, so these
    // first values are never reported.
    showValues(ClockSettings{}, false);
    for (QCheckBox* box : {chimes_, speakTheTime_, quietHours_, quietAtWeekends_, keepAbove_}) {
        connect(box, &QCheckBox::toggled, this, &PreferencesDialog::reportSettings);
    }
    for (QComboBox* combo : {quarters_, voice_}) {
        connect(combo, &QComboBox::currentIndexChanged, this, &PreferencesDialog::reportSettings);
    }
    connect(clockVolume_, &QSlider::valueChanged, this, &PreferencesDialog::reportSettings);
    for (QTimeEdit* edit : {quietFrom_, quietUntil_}) {
        connect(edit, &QTimeEdit::timeChanged, this, &PreferencesDialog::reportSettings);
    }
    // Starting with the session is kept apart from ClockSettings: it has its own signal and does
    // not go through reportSettings.
    connect(startWithSession_, &QCheckBox::toggled, this,
            &PreferencesDialog::startWithSessionChanged);
}

void PreferencesDialog::showValues(const ClockSettings& settings, bool startWithSession) {
    // Blocks the signals of every child widget for as long as this call runs, labels and buttons
    // included, so the setters below neither emit nor reach reportSettings; the blockers let go
    // when `quiet` goes out of scope at the end.
    const QList<QWidget*> controls = findChildren<QWidget*>();
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QWidget* control : controls) {
        quiet.push_back(std::make_unique<QSignalBlocker>(control));
    }
    chimes_->setChecked(settings.chimes);
    quarters_->setCurrentIndex(static_cast<int>(settings.quarters));
    speakTheTime_->setChecked(settings.speakTheTime);
    voice_->setCurrentIndex(static_cast<int>(settings.voice));
    clockVolume_->setValue(settings.clockVolume);
    quietHours_->setChecked(settings.quietAtNight);
    quietFrom_->setTime(qTimeOf(settings.quietHours.from));
    quietUntil_->setTime(qTimeOf(settings.quietHours.until));
    quietAtWeekends_->setChecked(settings.quietHours.weekends);
    keepAbove_->setChecked(settings.keepAbove);
    startWithSession_->setChecked(startWithSession);
    // Called by hand because the blocked signals skipped reportSettings: it sets which controls
    // are enabled and the percentage text for the values just shown.
    enableDependentControls();
}

ClockSettings PreferencesDialog::settingsShown() const {
    ClockSettings settings;
    settings.chimes = chimes_->isChecked();
    // The item's index is cast straight to the enum, so the items have to stay in the enum's
    // order.
    settings.quarters = static_cast<sound::QuarterAction>(quarters_->currentIndex());
    settings.speakTheTime = speakTheTime_->isChecked();
    settings.voice = static_cast<Voice>(voice_->currentIndex());
    settings.clockVolume = clockVolume_->value();
    settings.quietAtNight = quietHours_->isChecked();
    settings.quietHours = {clockTimeOf(quietFrom_->time()), clockTimeOf(quietUntil_->time()),
                           quietAtWeekends_->isChecked()};
    settings.keepAbove = keepAbove_->isChecked();
    return settings;
}

// The quarters' choice is enabled only with the chimes, and the quiet hours' times and weekends
// only with quiet hours; a disabled control still keeps its value, and settingsShown still reports
// it.
void PreferencesDialog::enableDependentControls() {
    quarters_->setEnabled(chimes_->isChecked());
    for (QWidget* control : {static_cast<QWidget*>(quietFrom_), static_cast<QWidget*>(quietUntil_),
                             static_cast<QWidget*>(quietAtWeekends_)}) {
        control->setEnabled(quietHours_->isChecked());
    }
    // The percentage beside the slider, e.g. a value of 35 reads "35 %".
    clockVolumeText_->setText(tr("%1 %").arg(clockVolume_->value()));
}

void PreferencesDialog::reportSettings() {
    // Updates the dependent controls first, so a box just unticked greys out its controls and the
    // percentage follows the slider, then sends every setting at once, not just the one that
    // changed.
    enableDependentControls();
    emit settingsChanged(settingsShown());
}

}  // namespace horatell::app
