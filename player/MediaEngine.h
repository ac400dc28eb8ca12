// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

namespace horatell::player {

// One music engine object: reads one MIDI file and plays it on threads of its own. The
// program only polls it. Destroying the object (releasing its last reference) ends its
// playback at once. No call waits on the sound device for longer than a rendered block
// and a short bound.
class MediaEngine {
public:
    virtual ~MediaEngine() = default;
    // Reads a MIDI file and gets it ready to play; false for a missing or unplayable file.
    // Leaves the engine stopped at the beginning of the file. A large file takes a while:
    // the program calls this on a worker thread, and no other call on this engine object
    // until it has returned; other engine objects go on being used meanwhile.
    virtual bool load(const std::string& path) = 0;
    // Starts or resumes playback and returns at once; false when it cannot start.
    virtual bool play() = 0;
    // Halts playback where it is; harmless when stopped; the engine stays usable.
    virtual void stop() = 0;
    // Length of the loaded file in seconds.
    virtual double duration() const = 0;
    // Seconds played from the file's beginning; reaches duration() at the end.
    virtual double position() const = 0;
};

// Creates engine objects; null when the engine cannot be had.
class MediaEngineFactory {
public:
    virtual ~MediaEngineFactory() = default;
    virtual std::shared_ptr<MediaEngine> create() = 0;
    // A song is likely soon: get what the first create() needs ready without waiting for
    // it, so that the song sounds at once. Returns at once; harmless when repeated.
    virtual void warmUp() {}
};

}  // namespace horatell::player
