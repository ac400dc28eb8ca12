// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundQueue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "BoundedWait.h"
#include "Logging.h"

namespace horatell::sound {

namespace {

using Clock = std::chrono::steady_clock;

// The time a cue was added is kept so that run() can drop it once it is older than Staleness.
struct Waiting {
    Cue cue;
    Clock::time_point added;
};

}  // namespace

struct SoundQueue::Shared {
    explicit Shared(std::shared_ptr<WavePlayer> p) : player(std::move(p)) {}

    // The player is shared so that a detached worker keeps it alive after the queue is gone.
    std::shared_ptr<WavePlayer> player;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Waiting> waiting;
    // The kind of the cue being played; count() adds it to the waiting ones.
    std::optional<CueKind> playing;
    bool quit = false;
    // Set by the worker as its loop ends; stop() waits on this.
    bool ended = false;
    // Set to cut the playing sound short; cleared, under the lock, as each cue is taken.
    std::atomic<bool> cut = false;

    void run();
};

void SoundQueue::Shared::run() {
    std::unique_lock guard(lock);
    while (!quit) {
        // An empty queue sleeps until add() or stop() notifies. Any wakeup just checks again.
        if (waiting.empty()) {
            changed.wait(guard);
            continue;
        }
        Waiting next = std::move(waiting.front());
        waiting.pop_front();
        // A cue added at 12:00:00 and taken at 12:00:31 is past the 30 s Staleness and is skipped.
        if (Clock::now() - next.added > Staleness) {
            qCDebug(horatellSoundLog) << "a sound waited too long for the device and is dropped";
            continue;
        }
        playing = next.cue.kind;
        // Clearing `cut` here means a dropAll() only cuts the cue that was playing when it ran.
        cut = false;
        // The lock is released while sounding, so add(), count() and idle() never wait on the
        // device.
        guard.unlock();
        // A voice that says the cue skips the recordings. A voice that fails, or no voice at all,
        // lets the parts play. Each path is asked for only as its part starts, and an empty path
        // is skipped.
        const bool said = next.cue.spoken && next.cue.spoken(cut);
        for (const auto& part : next.cue.parts) {
            if (cut || said) {
                break;
            }
            const std::string path = part();
            if (!path.empty()) {
                player->play(path, cut);
            }
        }
        guard.lock();
        playing.reset();
        changed.notify_all();
    }
    ended = true;
    changed.notify_all();
}

SoundQueue::SoundQueue(std::shared_ptr<WavePlayer> player)
    : shared_(std::make_shared<Shared>(std::move(player))) {
    // The thread shares the state, so it may outlive the queue when the device holds it.
    worker_ = std::thread([shared = shared_] { shared->run(); });
}

SoundQueue::~SoundQueue() {
    // The destructor waits at most 100 ms for the worker.
    stop(std::chrono::milliseconds(100));
}

void SoundQueue::add(Cue cue) {
    std::lock_guard guard(shared_->lock);
    // After stop(), new cues are ignored.
    if (shared_->quit) {
        return;
    }
    shared_->waiting.push_back({std::move(cue), Clock::now()});
    shared_->changed.notify_all();
}

int SoundQueue::count(CueKind kind) const {
    std::lock_guard guard(shared_->lock);
    int n = shared_->playing == kind ? 1 : 0;
    for (const Waiting& w : shared_->waiting) {
        n += w.cue.kind == kind ? 1 : 0;
    }
    return n;
}

bool SoundQueue::idle() const {
    std::lock_guard guard(shared_->lock);
    return shared_->waiting.empty() && !shared_->playing;
}

void SoundQueue::dropAll() {
    std::lock_guard guard(shared_->lock);
    shared_->waiting.clear();
    // Unlike stop(), this leaves the worker running for later cues.
    shared_->cut = true;
}

bool SoundQueue::stop(std::chrono::milliseconds patience) {
    // A second stop() finds the worker already joined or detached and reports success.
    if (!worker_.joinable()) {
        return true;
    }
    std::unique_lock guard(shared_->lock);
    shared_->waiting.clear();
    shared_->cut = true;
    shared_->quit = true;
    shared_->changed.notify_all();
    const bool ended =
        toolkit::waitAtMost(shared_->changed, guard, patience, [this] { return shared_->ended; });
    guard.unlock();
    if (ended) {
        worker_.join();
    } else {
        qCWarning(horatellSoundLog)
            << "the sound device does not answer; the clock ends without it";
        // The detached worker holds its own reference to the shared state, so that state outlives
        // the queue.
        worker_.detach();
    }
    return ended;
}

}  // namespace horatell::sound
