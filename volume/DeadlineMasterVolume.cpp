// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DeadlineMasterVolume.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "BoundedWait.h"
#include "Logging.h"

namespace horatell::volume {

struct DeadlineMasterVolume::Shared {
    explicit Shared(Opener o) : open(std::move(o)) {}

    Opener open;
    std::unique_ptr<MasterVolumeControl> control;  // the thread's own
    std::mutex lock;
    std::condition_variable changed;
    std::function<void(MasterVolumeControl&)> call;  // waiting for the thread
    std::uint64_t finished = 0;                      // calls the thread has ended
    bool busy = false;
    bool preparing = false;  // the call under way only opens the mixer
    bool quit = false;

    void serve();
};

void DeadlineMasterVolume::Shared::serve() {
    std::unique_lock guard(lock);
    while (!quit) {
        if (!call) {
            changed.wait(guard);
            continue;
        }
        auto next = std::move(call);
        call = nullptr;
        guard.unlock();
        if (!control) {
            control = open();
        }
        if (control) {
            next(*control);
        }
        guard.lock();
        ++finished;
        busy = false;
        preparing = false;
        changed.notify_all();
    }
}

DeadlineMasterVolume::DeadlineMasterVolume(Opener open, std::chrono::milliseconds deadline)
    : shared_(std::make_shared<Shared>(std::move(open))), deadline_(deadline) {
    // The thread shares the state: it may outlive this object while a server holds it.
    std::thread([shared = shared_] { shared->serve(); }).detach();
}

DeadlineMasterVolume::~DeadlineMasterVolume() {
    std::lock_guard guard(shared_->lock);
    shared_->quit = true;
    shared_->changed.notify_all();
}

bool DeadlineMasterVolume::run(std::function<void(MasterVolumeControl&)> call) {
    using namespace std::chrono;
    std::unique_lock guard(shared_->lock);
    const auto asked = system_clock::now();
    const auto warn = [this] {
        qCWarning(horatellVolumeLog)
            << "the mixer does not answer within" << deadline_.count() << "ms";
        return false;
    };
    // A mixer being opened ahead is waited for, within the same deadline, once: an open
    // that outlasts it is a held call like any other.
    if (shared_->busy && shared_->preparing &&
        !toolkit::waitAtMost(shared_->changed, guard, deadline_, [&] { return !shared_->busy; })) {
        shared_->preparing = false;
        return warn();
    }
    if (shared_->busy) {
        return false;
    }
    shared_->busy = true;
    shared_->call = std::move(call);
    const std::uint64_t ticket = shared_->finished + 1;
    shared_->changed.notify_all();
    const auto left = std::max(deadline_ - duration_cast<milliseconds>(system_clock::now() - asked),
                               milliseconds(0));
    if (toolkit::waitAtMost(shared_->changed, guard, left,
                            [&] { return shared_->finished >= ticket; })) {
        return true;
    }
    return warn();
}

std::optional<StereoLevels> DeadlineMasterVolume::levels() {
    // The result lives in the shared state's keeping for as long as the thread may write it.
    auto result = std::make_shared<std::optional<StereoLevels>>();
    if (!run([result](MasterVolumeControl& control) { *result = control.levels(); })) {
        return std::nullopt;
    }
    return *result;
}

bool DeadlineMasterVolume::setLevels(StereoLevels levels) {
    auto done = std::make_shared<bool>(false);
    return run([done, levels](MasterVolumeControl& control) {
               *done = control.setLevels(levels);
           }) &&
           *done;
}

bool DeadlineMasterVolume::switchOn() {
    auto on = std::make_shared<bool>(false);
    return run([on](MasterVolumeControl& control) { *on = control.switchOn(); }) && *on;
}

void DeadlineMasterVolume::prepare() {
    std::lock_guard guard(shared_->lock);
    if (prepared_ || shared_->busy) {
        return;
    }
    prepared_ = true;
    shared_->busy = true;
    shared_->preparing = true;
    shared_->call = [](MasterVolumeControl& control) { control.prepare(); };
    shared_->changed.notify_all();
}

}  // namespace horatell::volume
