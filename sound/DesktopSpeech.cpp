// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopSpeech.h"

#include <QTextToSpeech>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "LeftToItsThread.h"
#include "Logging.h"

namespace horatell::sound {

namespace {

using Clock = std::chrono::steady_clock;

// Reaching the service, which may first have to be started.
constexpr auto StartPatience = std::chrono::seconds(5);
// From handing a text over to hearing it begin: longer, and the service is not answering.
constexpr auto BeginPatience = std::chrono::seconds(3);
// No time of day takes longer to say.
constexpr auto SayPatience = std::chrono::seconds(15);
// How often a wait looks at the stop flag.
constexpr auto StopCheck = std::chrono::milliseconds(10);

}  // namespace

// What the speech thread and the sound thread share. The engine itself is touched only on
// the speech thread; the sound thread reaches it through queued calls.
struct DesktopSpeech::Shared {
    enum class Engine { Starting, Available, Unavailable };

    std::mutex lock;
    std::condition_variable changed;
    Engine engine = Engine::Starting;
    bool startOverdue = false;  // a say() gave up waiting for the start
    QTextToSpeech* speech = nullptr;
    bool speaking = false;
    std::uint64_t begun = 0;     // texts the service began to say
    std::uint64_t ended = 0;     // texts it finished saying or gave up
    std::uint64_t failures = 0;  // errors it reported

    // On the speech thread.
    void start();
    void follow(QTextToSpeech::State state);
};

void DesktopSpeech::Shared::start() {
    auto* made = new QTextToSpeech;
    const bool available = made->state() != QTextToSpeech::Error;
    if (!available) {
        qCDebug(horatellSoundLog) << "no speech service, the time is said with the recordings:"
                                  << made->errorString();
    } else {
        // The untranslated "C" locale is no language a voice speaks: it reads as English.
        // (Set only on a working engine: the engine tries the service again on every change.)
        if (QLocale().language() == QLocale::C) {
            made->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        }
        qCDebug(horatellSoundLog) << "the desktop's speech service is ready";
    }
    QObject::connect(made, &QTextToSpeech::stateChanged, made,
                     [this](QTextToSpeech::State state) { follow(state); });
    std::lock_guard guard(lock);
    speech = made;
    engine = available ? Engine::Available : Engine::Unavailable;
    changed.notify_all();
}

void DesktopSpeech::Shared::follow(QTextToSpeech::State state) {
    std::lock_guard guard(lock);
    if (state == QTextToSpeech::Speaking && !speaking) {
        speaking = true;
        ++begun;
    } else if (state != QTextToSpeech::Speaking && speaking) {
        speaking = false;
        ++ended;
    }
    if (state == QTextToSpeech::Error) {
        ++failures;
    }
    changed.notify_all();
}

DesktopSpeech::DesktopSpeech() : shared_(std::make_shared<Shared>()), thread_(new QThread) {
    thread_->setObjectName(QStringLiteral("horatell speech"));
    // Both run on the speech thread itself.
    QObject::connect(thread_, &QThread::started, [shared = shared_] { shared->start(); });
    QObject::connect(thread_, &QThread::finished, [shared = shared_] {
        std::lock_guard guard(shared->lock);
        delete shared->speech;
        shared->speech = nullptr;
        shared->engine = Shared::Engine::Unavailable;
        shared->changed.notify_all();
    });
    thread_->start();
}

DesktopSpeech::~DesktopSpeech() {
    thread_->quit();
    // Waited for as briefly as the other threads: this runs on the window's thread.
    if (thread_->wait(QDeadlineTimer(100))) {
        delete thread_;
    } else {
        // Held by a service that stopped answering: left to end by itself.
        qCWarning(horatellSoundLog) << "the speech service does not answer; the clock goes on "
                                       "without it";
        toolkit::leaveToItsThread(thread_);
    }
}

bool DesktopSpeech::say(const QString& text, const std::atomic<bool>& stop) {
    Shared& s = *shared_;
    std::unique_lock guard(s.lock);
    const auto asked = Clock::now();
    while (s.engine == Shared::Engine::Starting && !stop) {
        // A start that hangs (a service that never answers) is waited for once; until it
        // ends, the recordings say the time at once.
        if (s.startOverdue) {
            return false;
        }
        if (Clock::now() - asked > StartPatience) {
            s.startOverdue = true;
            qCDebug(horatellSoundLog)
                << "the speech service is not answering, the time is said with the recordings";
            return false;
        }
        s.changed.wait_for(guard, StopCheck);
    }
    if (stop) {
        return true;
    }
    if (s.engine != Shared::Engine::Available) {
        return false;
    }
    QTextToSpeech* speech = s.speech;
    const std::uint64_t begun = s.begun;
    const std::uint64_t ended = s.ended;
    const std::uint64_t failures = s.failures;
    QMetaObject::invokeMethod(
        speech, [speech, text] { speech->say(text); }, Qt::QueuedConnection);
    const auto handed = Clock::now();
    bool stopping = false;
    while (s.ended == ended) {
        if (s.speech != speech) {
            break;  // the speech thread has ended: the clock is closing
        }
        if (s.begun == begun && (s.failures != failures || Clock::now() - handed > BeginPatience)) {
            qCDebug(horatellSoundLog) << "the speech service did not say the time";
            return false;
        }
        if (Clock::now() - handed > SayPatience) {
            break;
        }
        if (stop && !stopping) {
            stopping = true;
            QMetaObject::invokeMethod(
                speech, [speech] { speech->stop(); }, Qt::QueuedConnection);
        }
        s.changed.wait_for(guard, StopCheck);
    }
    return true;
}

}  // namespace horatell::sound
