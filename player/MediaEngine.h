// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

namespace player {

// One music engine object: renders one MIDI file and plays it on threads of its own.
// The program only polls it. Destroying the object (releasing its last reference) ends
// its playback at once.
class MediaEngine {
public:
    virtual ~MediaEngine() = default;
    // Builds the playback chain for a MIDI file; false for a missing or unplayable file.
    // Leaves the engine stopped at the beginning of the file.
    virtual bool RenderFile(const std::string& path) = 0;
    // Starts playback and returns at once; false when it cannot start.
    virtual bool Run() = 0;
    // Halts playback; harmless when stopped; the engine stays usable.
    virtual void Stop() = 0;
    // Length of the rendered file in seconds.
    virtual double Duration() const = 0;
    // Seconds played from the file's beginning; reaches Duration() at the end.
    virtual double CurrentPosition() const = 0;
};

// Creates engine objects; null when the engine cannot be had.
class MediaEngineFactory {
public:
    virtual ~MediaEngineFactory() = default;
    virtual std::shared_ptr<MediaEngine> create() = 0;
};

}  // namespace player
