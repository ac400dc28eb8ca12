// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Stand-ins for what lies outside the program (the time of day, the sound device, the
// music engine and the mixer), and a real clock window built on them.

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClockWindow.h"
#include "IntervalTimer.h"
#include "MediaEngine.h"
#include "PictureBox.h"
#include "PortDevice.h"
#include "ReadoutLabel.h"
#include "TimeOfDay.h"
#include "WavePlayer.h"

namespace fixture {

using Log = std::vector<std::string>;

class StandInEngine : public player::MediaEngine {
public:
    StandInEngine(int id, Log& log, bool renders, bool runs, double duration)
        : id_(id), log_(log), renders_(renders), runs_(runs), duration_(duration) {
        log_.push_back("create " + std::to_string(id_));
    }
    ~StandInEngine() override { log_.push_back("release " + std::to_string(id_)); }
    bool RenderFile(const std::string& path) override {
        log_.push_back("render " + std::to_string(id_) + " " + path.substr(path.rfind('/') + 1));
        return renders_;
    }
    bool Run() override {
        log_.push_back("run " + std::to_string(id_));
        return runs_;
    }
    void Stop() override { log_.push_back("stop " + std::to_string(id_)); }
    double Duration() const override { return duration_; }
    double CurrentPosition() const override { return position; }
    double position = 0;

private:
    int id_;
    Log& log_;
    bool renders_;
    bool runs_;
    double duration_;
};

class StandInEngines : public player::MediaEngineFactory {
public:
    explicit StandInEngines(Log& log) : log_(log) {}
    std::shared_ptr<player::MediaEngine> create() override {
        if (!creates) {
            log_.push_back("create failed");
            return nullptr;
        }
        auto engine = std::make_shared<StandInEngine>(++count_, log_, renders, runs, duration);
        last = engine;
        return engine;
    }
    bool creates = true;
    bool renders = true;
    bool runs = true;
    double duration = 64;
    std::weak_ptr<StandInEngine> last;

private:
    Log& log_;
    int count_ = 0;
};

class StandInSoundDevice : public sound::WavePlayer {
public:
    void play(const std::string& path) override {
        played.push_back(path.substr(path.rfind('/') + 1));
        if (onPlay) onPlay(played.back());
    }
    Log played;
    // Runs as each sound starts: a test looks at the screen while it would be heard.
    std::function<void(const std::string&)> onPlay;
};

// A mixer register behind the two ports; it can be made to fail.
class StandInPorts : public volume::PortDevice {
public:
    std::optional<std::int16_t> readPort(std::int16_t port) override {
        calls.push_back("in " + std::to_string(port));
        if (failing) return std::nullopt;
        return port == 0x225 ? reg : 0;
    }
    bool writePort(std::int16_t port, std::int16_t value) override {
        calls.push_back("out " + std::to_string(port) + " " + std::to_string(value));
        if (failing) return false;
        if (port == 0x225) reg = static_cast<std::int16_t>(value & 0xFF);
        return true;
    }
    std::int16_t reg = 0x88;
    bool failing = false;
    Log calls;
};

// The real event loop; each pass lets a hundredth of a second go by on the clock, and
// may first deliver a scripted event (a click arriving during a pause).
class SteppingPump : public toolkit::EventPump {
public:
    explicit SteppingPump(toolkit::SettableTimeOfDay& time) : time_(time) {}
    void pumpOnce() override {
        ++pumps;
        time_.advance(0.01);
        if (pending) {
            auto event = std::move(pending);
            pending = nullptr;
            event();
        }
        QCoreApplication::processEvents();
    }
    int pumps = 0;
    std::function<void()> pending;

private:
    toolkit::SettableTimeOfDay& time_;
};

// The real window on the stand-ins, driven as a user drives it: clicks and pointer
// moves on its controls (found by object name), and its timers' ticks.
struct Window {
    explicit Window(std::string folder = "/opt/horatell") : folder_(std::move(folder)) {}
    void load() {
        window = std::make_unique<ClockWindow>(
            WindowServices{time, device, engines, ports, pump, folder_},
            SettingsStore(settingsPath));
        // Tests tick the clock themselves.
        for (const char* name : {"tickTimer", "readoutTimer"}) timer(name)->setEnabled(false);
        window->start();
        for (const char* name : {"tickTimer", "readoutTimer"}) timer(name)->setEnabled(false);
    }

    template <class Control = QWidget>
    Control* control(const char* name) const {
        auto* found = window->findChild<Control*>(QLatin1String(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    toolkit::IntervalTimer* timer(const char* name) const {
        return control<toolkit::IntervalTimer>(name);
    }
    // A left click in the middle of a control.
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    // A pointer move onto a control, coming from outside the window (the pointer may
    // still rest where an earlier window had a control, and staying put moves nothing).
    void moveOver(const char* name) {
        QCursor::setPos(0, 0);
        QTest::mouseMove(control(name), QPoint(2, 2));
    }
    // What the stand-ins saw, in one line: engine calls | sounds played | mixer writes |
    // "panel" and "window" where each is shown.
    QString effects() const {
        auto joined = [](const Log& log, bool writesOnly) {
            QStringList items;
            for (const auto& item : log)
                if (!writesOnly || item.rfind("out", 0) == 0) items << QString::fromStdString(item);
            return items.join(',');
        };
        QStringList shown;
        if (control("musicPanel")->isVisible()) shown << "panel";
        if (window->isVisible()) shown << "window";
        return joined(log, false) + '|' + joined(device.played, false) + '|' +
               joined(ports.calls, true) + '|' + shown.join(',');
    }
    void forgetEffects() {
        log.clear();
        device.played.clear();
        ports.calls.clear();
    }
    // One tick of a timer, as if its interval had passed.
    void fire(const char* name) { emit timer(name)->tick(); }

    // Each window has a settings file of its own unless a test shares one.
    QTemporaryDir settingsFolder;
    QString settingsPath = settingsFolder.filePath("Horatell.conf");
    Log log;
    toolkit::SettableTimeOfDay time{12 * 3600 + 34 * 60 + 56};
    StandInSoundDevice device;
    StandInEngines engines{log};
    StandInPorts ports;
    SteppingPump pump{time};
    std::unique_ptr<ClockWindow> window;

private:
    std::string folder_;
};

}  // namespace fixture
