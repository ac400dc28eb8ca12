#include "FluidSynthEngine.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "MidiFile.h"
#include "RegularFile.h"
#include "SynthHost.h"

namespace player {

namespace {

// The whole file, or nothing when it cannot be read or is too large to be a song.
std::optional<std::vector<std::uint8_t>> readSmallFile(const std::string& path) {
    return toolkit::readRegularFile(path, kMaxMidiFileBytes);
}

}  // namespace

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

bool FluidSynthEngine::RenderFile(const std::string& path) {
    forgetSong();
    // FluidSynth accepts nearly anything and then plays nothing, so the program's own
    // reader decides; the synth gets exactly the bytes that were checked.
    const std::optional<std::vector<std::uint8_t>> bytes = readSmallFile(path);
    if (!bytes) {
        return false;
    }
    const std::optional<MidiFileInfo> info = readMidiFile(*bytes);
    if (!info) {
        return false;
    }
    song_ = host_->load(*bytes);
    if (song_ == 0) {
        return false;
    }
    duration_ = info->durationSeconds;
    return true;
}

bool FluidSynthEngine::Run() {
    return song_ != 0 && host_->start(song_);
}

void FluidSynthEngine::Stop() {
    if (song_ != 0) {
        host_->halt(song_);
    }
}

double FluidSynthEngine::CurrentPosition() const {
    return song_ != 0 ? host_->position(song_) : 0.0;
}

}  // namespace player
