// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SynthHost.h"

#include <fluidsynth.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "Logging.h"
#include "SilentPcmSink.h"
#include "SongSequencer.h"
#include "SoundFontChoice.h"

namespace player {

namespace {

constexpr int kSampleRate = kSongFrameRate;
constexpr int kChannels = 2;
// About 12 ms: the step at which a halt or a release takes hold, since a halt waits for
// the block under way. Smaller blocks cost a later song's first sound some 15 ms more
// through the sound server (more writes and delay queries to fill its buffer).
constexpr int kBlockFrames = 512;

double secondsOf(std::int64_t frames) {
    return double(frames) / kSampleRate;
}

struct Song {
    Song(fluid_synth_t* synth, MidiSong song) : music(std::move(song)), sequencer(synth, music) {}

    MidiSong music;
    SongSequencer sequencer;  // used by the render thread only
    bool rendering = false;
    // The synth must be set up for `resumeFrame` before the next block: the song has not
    // played since it was loaded or halted.
    bool needsSetup = true;
    std::int64_t resumeFrame = 0;
    std::int64_t renderedFrames = 0;
    std::int64_t heardFrames = 0;
    double stoppedAt = 0.0;
};

// Seconds heard; once the end is heard, never short of the duration, which is exact
// where frames are rounded.
double heardSeconds(const Song& song, std::int64_t frames) {
    const double seconds = secondsOf(frames);
    return frames >= std::int64_t(song.music.endFrame)
               ? std::max(seconds, song.music.durationSeconds)
               : seconds;
}

// FluidSynth's messages (about soundfonts, mostly) go to the program's logging category,
// where they are quiet unless asked for. The hook is process-wide, so it is set once.
void routeFluidSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(
                level,
                [](int, const char* message, void*) {
                    qCDebug(horatellLog) << "FluidSynth:" << message;
                },
                nullptr);
        }
    });
}

}  // namespace

struct SynthHost::State {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;  // touched only by the render thread once it runs
    std::string soundFont;
    sound::PcmSinkFactory output;

    // Guards the songs, the stage and the output between the program's thread and the
    // render thread. The program's thread touches the output only while the render
    // thread is not busy.
    mutable std::mutex control;
    std::condition_variable wake;  // the render thread waits here for a song to render
    std::condition_variable idle;  // the program's thread waits here for `busy` to clear
    std::map<int, std::unique_ptr<Song>> songs;
    int lastNumber = 0;
    Song* stage = nullptr;  // the song that plays or last played
    bool busy = false;      // the render thread works on the stage's song outside the lock
    bool quit = false;
    std::unique_ptr<sound::PcmSink> sink;
    bool sinkOpen = false;
    std::thread renderer;

    ~State();
    Song* find(int number) const;
    // Waits until the render thread is between blocks: it holds nothing of a song then.
    void waitForRenderIdle(std::unique_lock<std::mutex>& lock);
    bool openOutput();
    void closeOutput();
    void haltLocked(Song& song, std::unique_lock<std::mutex>& lock);
    void renderLoop();
};

SynthHost::State::~State() {
    {
        std::lock_guard guard(control);
        quit = true;
    }
    wake.notify_all();
    if (renderer.joinable()) {
        renderer.join();
    }
    closeOutput();
    if (synth != nullptr) {
        delete_fluid_synth(synth);
    }
    if (settings != nullptr) {
        delete_fluid_settings(settings);
    }
}

Song* SynthHost::State::find(int number) const {
    const auto it = songs.find(number);
    return it == songs.end() ? nullptr : it->second.get();
}

void SynthHost::State::waitForRenderIdle(std::unique_lock<std::mutex>& lock) {
    idle.wait(lock, [this] { return !busy; });
}

bool SynthHost::State::openOutput() {
    if (sinkOpen) {
        return true;
    }
    sink = output ? output() : nullptr;
    if (!sink || !sink->open(kSampleRate, kChannels)) {
        qCDebug(horatellLog) << "no sound device for music: the song plays unheard";
        sink = std::make_unique<sound::SilentPcmSink>();
        if (!sink->open(kSampleRate, kChannels)) {
            sink.reset();
            return false;
        }
    }
    sinkOpen = true;
    return true;
}

void SynthHost::State::closeOutput() {
    if (sinkOpen) {
        sink->discard();
        sink->close();
        sinkOpen = false;
    }
}

void SynthHost::State::haltLocked(Song& song, std::unique_lock<std::mutex>& lock) {
    if (!song.rendering) {
        return;
    }
    song.rendering = false;
    waitForRenderIdle(lock);
    const auto held = sinkOpen ? static_cast<std::int64_t>(sink->heldFrames()) : 0;
    const std::int64_t heard =
        std::clamp<std::int64_t>(song.renderedFrames - held, song.resumeFrame, song.renderedFrames);
    song.stoppedAt = heardSeconds(song, heard);
    // Once its end was heard the song starts over; before, it resumes at the frame heard.
    song.resumeFrame = heard >= std::int64_t(song.music.endFrame) ? 0 : heard;
    song.needsSetup = true;
    closeOutput();
}

void SynthHost::State::renderLoop() {
    std::vector<std::int16_t> block(kBlockFrames * kChannels);
    std::unique_lock lock(control);
    while (!quit) {
        Song* song = stage != nullptr && stage->rendering ? stage : nullptr;
        if (song == nullptr) {
            idle.notify_all();
            wake.wait(lock);
            continue;
        }
        busy = true;
        lock.unlock();
        if (song->needsSetup) {
            song->sequencer.setUp(std::uint64_t(song->resumeFrame));
            song->needsSetup = false;
        }
        const std::size_t frames = song->sequencer.render(block);
        if (frames == 0) {
            // A flood of events with nothing rendered yet: the program's thread gets its turn.
            std::this_thread::yield();
        } else if (!sink->write(std::span(block).first(frames * kChannels))) {
            qCDebug(horatellLog) << "the sound device failed: the song plays on unheard";
            sink->close();
            sink = std::make_unique<sound::SilentPcmSink>();
            sink->open(kSampleRate, kChannels);
        }
        const auto held = static_cast<std::int64_t>(sink->heldFrames());
        lock.lock();
        song->renderedFrames += std::int64_t(frames);
        song->heardFrames = std::max(song->resumeFrame, song->renderedFrames - held);
        busy = false;
    }
    idle.notify_all();
}

SynthHost::SynthHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

SynthHost::~SynthHost() = default;

std::shared_ptr<SynthHost> SynthHost::create(const std::string& programFolder,
                                             const std::vector<std::string>& systemFonts,
                                             sound::PcmSinkFactory output) {
    routeFluidSynthLog();
    auto state = std::make_unique<State>();
    state->settings = new_fluid_settings();
    if (state->settings == nullptr) {
        return nullptr;
    }
    fluid_settings_setnum(state->settings, "synth.sample-rate", kSampleRate);
    // Only the instruments a song uses are read into memory: the large General MIDI font
    // would otherwise take some 150 MB.
    fluid_settings_setint(state->settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(state->settings, "synth.lock-memory", 0);
    state->synth = new_fluid_synth(state->settings);
    if (state->synth == nullptr) {
        return nullptr;
    }
    for (const std::string& path : soundFontCandidates(programFolder, systemFonts)) {
        if (fluid_synth_sfload(state->synth, path.c_str(), 1) != FLUID_FAILED) {
            state->soundFont = path;
            break;
        }
        qCDebug(horatellLog) << "soundfont does not load, trying the next:" << path.c_str();
    }
    if (state->soundFont.empty()) {
        qCDebug(horatellLog) << "no soundfont found: every song will be refused";
    }
    state->output = std::move(output);
    return std::shared_ptr<SynthHost>(new SynthHost(std::move(state)));
}

bool SynthHost::hasSoundFont() const {
    return !state_->soundFont.empty();
}

std::string SynthHost::soundFontPath() const {
    return state_->soundFont;
}

int SynthHost::load(MidiSong music) {
    if (!hasSoundFont()) {
        return 0;
    }
    auto song = std::make_unique<Song>(state_->synth, std::move(music));
    std::lock_guard guard(state_->control);
    const int number = ++state_->lastNumber;
    state_->songs.emplace(number, std::move(song));
    return number;
}

bool SynthHost::start(int number) {
    State& s = *state_;
    std::unique_lock lock(s.control);
    Song* song = s.find(number);
    if (song == nullptr) {
        return false;
    }
    if (song->rendering) {
        return true;
    }
    if (s.stage != nullptr && s.stage != song) {
        s.haltLocked(*s.stage, lock);
    }
    s.waitForRenderIdle(lock);
    s.stage = song;
    if (!s.openOutput()) {
        return false;
    }
    song->renderedFrames = song->resumeFrame;
    song->heardFrames = song->resumeFrame;
    song->rendering = true;
    if (!s.renderer.joinable()) {
        s.renderer = std::thread([&s] { s.renderLoop(); });
    }
    s.wake.notify_all();
    return true;
}

void SynthHost::halt(int number) {
    std::unique_lock lock(state_->control);
    if (Song* song = state_->find(number); song != nullptr && song == state_->stage) {
        state_->haltLocked(*song, lock);
    }
}

double SynthHost::position(int number) const {
    std::lock_guard guard(state_->control);
    const Song* song = state_->find(number);
    if (song == nullptr) {
        return 0.0;
    }
    return song->rendering ? heardSeconds(*song, song->heardFrames) : song->stoppedAt;
}

void SynthHost::unload(int number) {
    State& s = *state_;
    std::unique_lock lock(s.control);
    Song* song = s.find(number);
    if (song == nullptr) {
        return;
    }
    if (s.stage == song) {
        s.haltLocked(*song, lock);
        s.waitForRenderIdle(lock);
        s.stage = nullptr;
    }
    s.songs.erase(number);
}

}  // namespace player
