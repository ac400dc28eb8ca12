// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Stand-ins for what lies outside the program (the time of day, the sound device, the
// music engine and the mixer), and a real clock window built on them.

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ClockWindow.h"
#include "IntervalTimer.h"
#include "MediaEngine.h"
#include "PictureBox.h"
#include "PortDevice.h"
#include "ReadoutLabel.h"
#include "TimeOfDay.h"
#include "WavePlayer.h"

using namespace horatell;
using namespace horatell::app;

namespace fixture {

using Log = std::vector<std::string>;

// The engine's calls in the log; the window thread alone writes it, the song's reading on
// a worker included. A held reading lasts until the hold is lifted, or 2 s at most.
class StandInEngine : public player::MediaEngine {
public:
    StandInEngine(int id, Log& log, bool renders, bool runs, double duration,
                  const std::atomic<bool>& holdLoads)
        : id_(id),
          log_(log),
          renders_(renders),
          runs_(runs),
          duration_(duration),
          holdLoads_(holdLoads) {
        log_.push_back("create " + std::to_string(id_));
    }
    ~StandInEngine() override { note("release " + std::to_string(id_)); }
    bool load(const std::string& path) override {
        QElapsedTimer held;
        held.start();
        while (holdLoads_ && !held.hasExpired(2000)) QThread::msleep(2);
        note("render " + std::to_string(id_) + " " + path.substr(path.rfind('/') + 1));
        return renders_;
    }
    bool play() override {
        log_.push_back("run " + std::to_string(id_));
        return runs_;
    }
    void stop() override { log_.push_back("stop " + std::to_string(id_)); }
    double duration() const override { return duration_; }
    double position() const override { return at; }
    double at = 0;  // the position the engine reports

private:
    // Posted to the window thread from elsewhere, ahead of whatever the caller posts next.
    void note(std::string entry) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            log_.push_back(std::move(entry));
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&log = log_, entry = std::move(entry)] { log.push_back(entry); },
            Qt::QueuedConnection);
    }

    int id_;
    Log& log_;
    bool renders_;
    bool runs_;
    double duration_;
    const std::atomic<bool>& holdLoads_;
};

class StandInEngines : public player::MediaEngineFactory {
public:
    explicit StandInEngines(Log& log) : log_(log) {}
    std::shared_ptr<player::MediaEngine> create() override {
        if (!creates) {
            log_.push_back("create failed");
            return nullptr;
        }
        auto engine =
            std::make_shared<StandInEngine>(++count_, log_, renders, runs, duration, holdLoads);
        last = engine;
        return engine;
    }
    void warmUp() override { ++warmUps; }
    int warmUps = 0;
    bool creates = true;
    bool renders = true;
    bool runs = true;
    double duration = 64;
    // Songs are read only once this is lifted (or after 2 s).
    std::atomic<bool> holdLoads = false;
    std::weak_ptr<StandInEngine> last;

private:
    Log& log_;
    int count_ = 0;
};

// The sound device, played on the sound thread: records each sound as it starts. A held
// device keeps a sound playing until released or stopped, as a slow server would.
class StandInSoundDevice : public sound::WavePlayer {
public:
    void play(const std::string& path, const std::atomic<bool>& stop) override {
        std::function<void(const std::string&)> started;
        {
            std::lock_guard guard(lock_);
            played_.push_back(path.substr(path.rfind('/') + 1));
            started = onPlay;
        }
        if (started) started(path.substr(path.rfind('/') + 1));
        while (held && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Log played() const {
        std::lock_guard guard(lock_);
        return played_;
    }
    void forget() {
        std::lock_guard guard(lock_);
        played_.clear();
    }
    // Runs on the sound thread as each sound starts.
    std::function<void(const std::string&)> onPlay;
    std::atomic<bool> held = false;

private:
    mutable std::mutex lock_;
    Log played_;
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
    void prepare() override { ++preparations; }
    std::int16_t reg = 0x88;
    bool failing = false;
    int preparations = 0;
    Log calls;
};

// The real window on the stand-ins, driven as a user drives it: clicks and pointer
// moves on its controls (found by object name), and its timers' ticks.
struct Window {
    explicit Window(std::string folder = "/opt/horatell") : folder_(std::move(folder)) {}
    // No reading, nor what it posted, outlives the log it writes.
    ~Window() {
        engines.holdLoads = false;
        settle();
    }
    void load() {
        window = std::make_unique<ClockWindow>(
            WindowServices{time, device, engines, ports, folder_}, SettingsStore(settingsPath));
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
    // A left click in the middle of a control; a song it starts is read (unless readings
    // are held) and its start goes on, as it does within moments in the program.
    void click(const char* name) {
        QTest::mouseClick(control(name), Qt::LeftButton);
        if (!engines.holdLoads) settle();
    }
    // Lets every song under way be read and its start go on.
    void settle() {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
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
        return joined(log, false) + '|' + joined(device->played(), false) + '|' +
               joined(ports.calls, true) + '|' + shown.join(',');
    }
    void forgetEffects() {
        log.clear();
        device->forget();
        ports.calls.clear();
    }
    // One tick of a timer, as if its interval had passed.
    void fire(const char* name) { emit timer(name)->tick(); }

    // Each window has a settings file of its own unless a test shares one.
    QTemporaryDir settingsFolder;
    QString settingsPath = settingsFolder.filePath("Horatell.conf");
    Log log;
    toolkit::SettableTimeOfDay time{12 * 3600 + 34 * 60 + 56};
    std::shared_ptr<StandInSoundDevice> device = std::make_shared<StandInSoundDevice>();
    StandInEngines engines{log};
    StandInPorts ports;
    std::unique_ptr<ClockWindow> window;

private:
    std::string folder_;
};

// Keys go to the active window, as the window system gives it the focus at start.
inline void loadActive(Window& w) {
    w.load();
    if (!QTest::qWaitForWindowActive(w.window.get())) qFatal("the window never became active");
}

// A menu entry of the window, by object name.
inline QAction* action(Window& w, const char* name) {
    auto* found = w.window->findChild<QAction*>(QLatin1String(name));
    if (!found) qFatal("no action %s", name);
    return found;
}

}  // namespace fixture
