// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include "ClockSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTimeEdit;

namespace horatell::app {

// Every setting of the clock on one form. Each change is reported at once, as the whole
// set of settings; there is nothing to confirm, and closing keeps what was changed.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    // Shows these values (changed elsewhere, from the menu) without reporting them back.
    void showValues(const ClockSettings& settings, bool startWithSession);

signals:
    void settingsChanged(const horatell::app::ClockSettings& settings);
    void startWithSessionChanged(bool on);

private slots:
    void reportSettings();

private:
    ClockSettings settingsShown() const;
    void enableDependentControls();

    QCheckBox* chimes_;
    QComboBox* quarters_;
    QCheckBox* speakTheTime_;
    QComboBox* voice_;
    QSlider* clockVolume_;
    QLabel* clockVolumeText_;
    QCheckBox* quietHours_;
    QTimeEdit* quietFrom_;
    QTimeEdit* quietUntil_;
    QCheckBox* quietAtWeekends_;
    QCheckBox* keepAbove_;
    QCheckBox* startWithSession_;
};

}  // namespace horatell::app
