// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SynthHost.h"

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "BoundedWait.h"
#include "LeftToItsThread.h"
#include "Logging.h"
#include "SilentPcmSink.h"
#include "SongSequencer.h"
#include "SoundFontChoice.h"

namespace horatell::player {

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
    // Counts starts and halts: a block the render thread began before one of them is not
    // counted for the song.
    std::uint64_t turn = 0;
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

// FluidSynth's messages go to the player's logging category: its panics and errors (a
// soundfont that breaks off, a synth that cannot be made) as warnings, which show; its
// warnings, information and debugging (about soundfonts, mostly) as debug lines, quiet
// unless asked for. An error repeated (a flood of notes overruns the synth hundreds of
// times) is one warning, and debug lines after it. The hook is process-wide, so it is set
// once; the render thread and the program's thread both call it.
void fluidSynthMessage(int level, const char* message, void*) {
    static std::mutex lastLock;
    static std::string lastWarned;
    bool repeated = true;
    if (level == FLUID_PANIC || level == FLUID_ERR) {
        std::lock_guard guard(lastLock);
        repeated = lastWarned == message;
        lastWarned = message;
    }
    if (!repeated) {
        qCWarning(horatellPlayerLog) << "FluidSynth:" << message;
    } else {
        qCDebug(horatellPlayerLog) << "FluidSynth:" << message;
    }
}

void routeFluidSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, fluidSynthMessage, nullptr);
        }
    });
}

}  // namespace

struct SynthHost::State {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;  // touched only by the render thread once it runs
    std::string soundFont;
    sound::PcmSinkFactory output;

    // Guards the songs and the stage between the program's thread and the render thread.
    // The program's thread never waits for the render thread: a sound server that stops
    // answering holds the render thread in a write, and only it.
    mutable std::mutex control;
    std::condition_variable wake;   // the render thread waits here for a song to render
    std::condition_variable ended;  // the render thread has left its loop
    std::map<int, std::shared_ptr<Song>> songs;
    int lastNumber = 0;
    std::shared_ptr<Song> stage;  // the song that plays or last played
    bool quit = false;
    bool finished = false;
    std::thread renderer;

    // The render thread's own: the sound output, opened when a song starts to render and
    // closed when none does.
    std::unique_ptr<sound::PcmSink> sink;

    ~State();
    std::shared_ptr<Song> find(int number) const;
    void haltLocked(Song& song);
    void openOutput();
    void closeOutput();
    void renderLoop();
};

SynthHost::State::~State() {
    closeOutput();
    if (synth != nullptr) {
        delete_fluid_synth(synth);
    }
    if (settings != nullptr) {
        delete_fluid_settings(settings);
    }
}

std::shared_ptr<Song> SynthHost::State::find(int number) const {
    const auto it = songs.find(number);
    return it == songs.end() ? nullptr : it->second;
}

void SynthHost::State::openOutput() {
    sink = output ? output() : nullptr;
    if (!sink || !sink->open(kSampleRate, kChannels)) {
        qCDebug(horatellPlayerLog) << "no sound device for music: the song plays unheard";
        sink = std::make_unique<sound::SilentPcmSink>();
        sink->open(kSampleRate, kChannels);
    }
}

void SynthHost::State::closeOutput() {
    if (sink) {
        sink->discard();
        sink->close();
        sink.reset();
    }
}

void SynthHost::State::haltLocked(Song& song) {
    if (!song.rendering) {
        return;
    }
    song.rendering = false;
    ++song.turn;
    // What was heard by the end of the last counted block; the block under way, if any,
    // is not counted and the render thread drops the output once it sees the halt.
    const std::int64_t heard = song.heardFrames;
    song.stoppedAt = heardSeconds(song, heard);
    // Once its end was heard the song starts over; before, it resumes at the frame heard.
    song.resumeFrame = heard >= std::int64_t(song.music.endFrame) ? 0 : heard;
    song.needsSetup = true;
}

void SynthHost::State::renderLoop() {
    std::vector<std::int16_t> block(kBlockFrames * kChannels);
    std::unique_lock lock(control);
    while (!quit) {
        const std::shared_ptr<Song> song = stage != nullptr && stage->rendering ? stage : nullptr;
        if (song == nullptr) {
            if (sink) {
                lock.unlock();
                closeOutput();
                lock.lock();
            } else {
                wake.wait(lock);
            }
            continue;
        }
        const std::uint64_t turn = song->turn;
        const bool setUp = song->needsSetup;
        const std::int64_t from = song->resumeFrame;
        song->needsSetup = false;
        lock.unlock();
        if (setUp) {
            // A start on a fresh output: nothing another song or place left unheard
            // sounds on, and the output's delay counts from this song's first frame.
            closeOutput();
            openOutput();
            song->sequencer.setUp(std::uint64_t(from));
        }
        const std::size_t frames = song->sequencer.render(block);
        if (frames == 0) {
            // A flood of events with nothing rendered yet: the program's thread gets its turn.
            std::this_thread::yield();
        } else if (!sink->write(std::span(block).first(frames * kChannels))) {
            qCWarning(horatellPlayerLog) << "the sound device failed: the song plays on unheard";
            sink->close();
            sink = std::make_unique<sound::SilentPcmSink>();
            sink->open(kSampleRate, kChannels);
        }
        const auto held = static_cast<std::int64_t>(sink->heldFrames());
        lock.lock();
        if (song->turn == turn) {
            song->renderedFrames += std::int64_t(frames);
            song->heardFrames = std::max(song->resumeFrame, song->renderedFrames - held);
        }
    }
    lock.unlock();
    closeOutput();
    lock.lock();
    finished = true;
    ended.notify_all();
}

SynthHost::SynthHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

SynthHost::~SynthHost() {
    State& s = *state_;
    std::unique_lock lock(s.control);
    s.quit = true;
    s.wake.notify_all();
    if (!s.renderer.joinable()) {
        return;
    }
    // A render thread held by a sound server that stopped answering is left behind with
    // the synthesizer it uses; the program is ending.
    if (toolkit::waitAtMost(s.ended, lock, std::chrono::milliseconds(100),
                            [&s] { return s.finished; })) {
        lock.unlock();
        s.renderer.join();
    } else {
        qCWarning(horatellPlayerLog) << "the sound device does not answer; music ends without it";
        lock.unlock();
        s.renderer.detach();
        // Left on purpose to the thread that still uses it.
        toolkit::leaveToItsThread(state_.release());
    }
}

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
    fluid_settings_setint(state->settings, "synth.midi-channels", kSynthChannels);
    state->synth = new_fluid_synth(state->settings);
    if (state->synth == nullptr) {
        return nullptr;
    }
    for (const std::string& path : soundFontCandidates(programFolder, systemFonts)) {
        if (fluid_synth_sfload(state->synth, path.c_str(), 1) != FLUID_FAILED) {
            state->soundFont = path;
            break;
        }
        qCDebug(horatellPlayerLog) << "soundfont does not load, trying the next:" << path.c_str();
    }
    if (state->soundFont.empty()) {
        qCDebug(horatellPlayerLog) << "no soundfont found: every song will be refused";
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
    auto song = std::make_shared<Song>(state_->synth, std::move(music));
    std::lock_guard guard(state_->control);
    const int number = ++state_->lastNumber;
    state_->songs.emplace(number, std::move(song));
    return number;
}

bool SynthHost::start(int number) {
    State& s = *state_;
    std::lock_guard guard(s.control);
    const std::shared_ptr<Song> song = s.find(number);
    if (song == nullptr) {
        return false;
    }
    if (song->rendering) {
        return true;
    }
    if (s.stage != nullptr && s.stage != song) {
        s.haltLocked(*s.stage);
    }
    s.stage = song;
    song->renderedFrames = song->resumeFrame;
    song->heardFrames = song->resumeFrame;
    song->rendering = true;
    ++song->turn;
    if (!s.renderer.joinable()) {
        s.renderer = std::thread([&s] { s.renderLoop(); });
    }
    s.wake.notify_all();
    return true;
}

void SynthHost::halt(int number) {
    std::lock_guard guard(state_->control);
    if (const auto song = state_->find(number); song != nullptr && song == state_->stage) {
        state_->haltLocked(*song);
    }
}

double SynthHost::position(int number) const {
    std::lock_guard guard(state_->control);
    const auto song = state_->find(number);
    if (song == nullptr) {
        return 0.0;
    }
    return song->rendering ? heardSeconds(*song, song->heardFrames) : song->stoppedAt;
}

void SynthHost::unload(int number) {
    State& s = *state_;
    std::lock_guard guard(s.control);
    const auto song = s.find(number);
    if (song == nullptr) {
        return;
    }
    if (s.stage == song) {
        s.haltLocked(*song);
        s.stage = nullptr;
    }
    s.songs.erase(number);
}

}  // namespace horatell::player
