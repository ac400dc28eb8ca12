// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WavePlayer.h"

namespace horatell::sound {

// What a cue is, so that the clock can ask how many of a kind are waiting.
enum class CueKind { Click, Chime, Announcement };

// One or more sounds played back to back. Each part names its file only when its turn
// comes, so the speaking clock reads each number as it starts to speak it. A cue may
// instead be said by a voice: `spoken` runs first, on the sound thread, and returns once
// said (true), or false when it could not be, and then the parts play in its place.
struct Cue {
    CueKind kind = CueKind::Click;
    std::vector<std::function<std::string()>> parts;
    std::function<bool(const std::atomic<bool>& cut)> spoken = {};
};

// Plays cues in the order they were added, one after the other, on a thread of its own:
// the window's thread adds a cue and returns at once, whatever the sound device does.
// A cue that had to wait longer than a sound could sensibly be late (a sound server that
// stopped answering for a while) is dropped rather than heard out of its time.
class SoundQueue {
public:
    explicit SoundQueue(std::shared_ptr<WavePlayer> player);
    // Drops every cue and stops the one playing; see stop().
    ~SoundQueue();
    SoundQueue(const SoundQueue&) = delete;
    SoundQueue& operator=(const SoundQueue&) = delete;

    void add(Cue cue);
    // Cues of this kind waiting or playing.
    int count(CueKind kind) const;
    // Nothing waits and nothing plays.
    bool idle() const;
    // Forgets the waiting cues and cuts the playing one short.
    void dropAll();
    // Drops everything and ends the thread, waiting at most `patience` for it. A thread
    // still held by the sound device then is left to end by itself (it owns what it
    // uses); false in that case.
    bool stop(std::chrono::milliseconds patience);

    // The longest a cue may wait for its turn.
    static constexpr std::chrono::seconds Staleness{30};

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace horatell::sound
