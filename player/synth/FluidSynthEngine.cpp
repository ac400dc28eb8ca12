// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FluidSynthEngine.h"

#include "Logging.h"
#include "MidiFile.h"
#include "RegularFile.h"
#include "SynthHost.h"

namespace horatell::player {

// Plays one MIDI song at a time on a shared SynthHost, which knows songs by a number, 0 meaning
// none. load() first forgets any earlier song, reads the file with the program's MIDI reader and
// hands the song to the host. play(), stop() and position() act only while a number is held. Both
// the destructor and each load unload the held song from the host.
FluidSynthEngine::FluidSynthEngine(std::shared_ptr<SynthHost> host) : host_(std::move(host)) {}

FluidSynthEngine::~FluidSynthEngine() {
    forgetSong();
}

void FluidSynthEngine::forgetSong() {
    if (song_ != 0) {
        host_->unload(song_);
        song_ = 0;
    }
    duration_ = 0.0;
}

bool FluidSynthEngine::load(const std::string& path) {
    forgetSong();
    // What the reader makes of the file is exactly what the synth plays.
    MidiReading reading = readMidiFileAt(path);
    if (!reading.song) {
        qCDebug(horatellPlayerLog)
            << "song refused:" << path.c_str() << "-" << reading.refusal.c_str();
        return false;
    }
    // The length is taken before the song is moved to the host, while the reading still holds it.
    const double duration = reading.song->durationSeconds;
    song_ = host_->load(std::move(*reading.song));
    // A host refusal leaves song_ and duration_ at 0, as forgetSong() set them.
    if (song_ == 0) {
        return false;
    }
    duration_ = duration;
    return true;
}

bool FluidSynthEngine::play() {
    return song_ != 0 && host_->start(song_);
}

void FluidSynthEngine::stop() {
    if (song_ != 0) {
        host_->halt(song_);
    }
}

double FluidSynthEngine::position() const {
    return song_ != 0 ? host_->position(song_) : 0.0;
}

}  // namespace horatell::player
