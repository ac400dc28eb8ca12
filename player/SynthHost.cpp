#include "SynthHost.h"

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "SilentPcmSink.h"
#include "SoundFontChoice.h"

namespace player {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
// About 12 ms: the step at which a halt or a release takes hold.
constexpr int kBlockFrames = 512;
// Far more blocks than the output ever holds.
constexpr std::size_t kMarksKept = 64;

double secondsOf(std::int64_t frames) {
    return double(frames) / kSampleRate;
}

enum class Phase {
    Stopped,
    Rendering,
    Overtime,  // every event has been heard; the position runs on by the clock
};

// Where a song's player stood after a rendered block. A halt puts the player back to
// the last block that was heard, not the last one rendered ahead into the output.
struct Mark {
    std::int64_t frames = 0;
    int tick = 0;
};

struct Song {
    std::vector<std::uint8_t> bytes;
    fluid_player_t* player = nullptr;
    Phase phase = Phase::Stopped;
    bool playedOut = false;  // the player has finished: the next start begins again
    std::int64_t renderedFrames = 0;
    std::int64_t heardFrames = 0;
    std::deque<Mark> marks{Mark{}};
    double stoppedAt = 0.0;
    double overtimeFrom = 0.0;
    Clock::time_point overtimeStart;
};

double overtimePosition(const Song& song) {
    return song.overtimeFrom +
           std::chrono::duration<double>(Clock::now() - song.overtimeStart).count();
}

// FluidSynth writes its complaints (about files it is given, among others) to stderr.
// The hook is process-wide, so it is set once.
void silenceFluidSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

}  // namespace

struct SynthHost::State {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::string soundFont;
    sound::PcmSinkFactory output;

    // Serialises every call into the synth and its players: FluidSynth forbids making or
    // deleting a player while the synth renders. Taken after `control`, never before it.
    std::mutex synthLock;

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
    fluid_player_t* newPlayer(const std::vector<std::uint8_t>& bytes);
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
    for (auto& [number, song] : songs) {
        delete_fluid_player(song->player);
    }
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

fluid_player_t* SynthHost::State::newPlayer(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard guard(synthLock);
    fluid_player_t* player = new_fluid_player(synth);
    if (player != nullptr && fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK) {
        delete_fluid_player(player);
        player = nullptr;
    }
    return player;
}

bool SynthHost::State::openOutput() {
    if (sinkOpen) {
        return true;
    }
    sink = output ? output() : nullptr;
    if (!sink || !sink->open(kSampleRate, kChannels)) {
        // No device: the song still plays, unheard, in real time.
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
    const Phase was = song.phase;
    if (was == Phase::Stopped) {
        return;
    }
    song.phase = Phase::Stopped;
    idle.wait(lock, [this] { return !busy; });
    if (was == Phase::Overtime) {
        song.stoppedAt = overtimePosition(song);
    } else {
        const auto held = sinkOpen ? static_cast<std::int64_t>(sink->heldFrames()) : 0;
        const std::int64_t heard = std::max<std::int64_t>(0, song.renderedFrames - held);
        if (song.playedOut) {
            song.stoppedAt = secondsOf(heard);
        } else {
            Mark back = song.marks.front();
            for (const Mark& mark : song.marks) {
                if (mark.frames <= heard) {
                    back = mark;
                }
            }
            std::lock_guard guard(synthLock);
            fluid_player_stop(song.player);
            fluid_player_seek(song.player, back.tick);
            song.renderedFrames = back.frames;
            song.heardFrames = back.frames;
            song.marks.assign(1, back);
            song.stoppedAt = secondsOf(back.frames);
        }
    }
    closeOutput();
    std::lock_guard guard(synthLock);
    fluid_synth_all_sounds_off(synth, -1);
    // A stopped player releases every note of the synth at its next turn; give it that
    // turn now, in silence, rather than at the start of whatever song plays next.
    std::int16_t scratch[64 * kChannels];
    fluid_synth_write_s16(synth, 64, scratch, 0, kChannels, scratch, 1, kChannels);
}

void SynthHost::State::renderLoop() {
    std::vector<std::int16_t> block(kBlockFrames * kChannels);
    std::unique_lock lock(control);
    while (!quit) {
        Song* song = stage != nullptr && stage->phase == Phase::Rendering ? stage : nullptr;
        if (song == nullptr) {
            idle.notify_all();
            wake.wait(lock);
            continue;
        }
        busy = true;
        lock.unlock();
        int tick = 0;
        bool finished = false;
        {
            std::lock_guard guard(synthLock);
            fluid_synth_write_s16(synth, kBlockFrames, block.data(), 0, kChannels, block.data(), 1,
                                  kChannels);
            tick = fluid_player_get_current_tick(song->player);
            finished = fluid_player_get_status(song->player) == FLUID_PLAYER_DONE;
        }
        if (!sink->write(block)) {
            // The device went away mid-song: carry on unheard, in real time.
            sink->close();
            sink = std::make_unique<sound::SilentPcmSink>();
            sink->open(kSampleRate, kChannels);
        }
        const auto held = static_cast<std::int64_t>(sink->heldFrames());
        lock.lock();
        song->renderedFrames += kBlockFrames;
        song->heardFrames = std::max<std::int64_t>(0, song->renderedFrames - held);
        song->marks.push_back({song->renderedFrames, tick});
        if (song->marks.size() > kMarksKept) {
            song->marks.pop_front();
        }
        if (finished && !song->playedOut) {
            song->playedOut = true;
            if (song->phase == Phase::Rendering) {
                lock.unlock();
                sink->drain();
                lock.lock();
                if (song->phase == Phase::Rendering) {
                    song->heardFrames = song->renderedFrames;
                    song->overtimeFrom = secondsOf(song->renderedFrames);
                    song->overtimeStart = Clock::now();
                    song->phase = Phase::Overtime;
                    closeOutput();
                }
            }
        }
        busy = false;
    }
    idle.notify_all();
}

SynthHost::SynthHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

SynthHost::~SynthHost() = default;

std::shared_ptr<SynthHost> SynthHost::create(const std::string& programFolder,
                                             const std::vector<std::string>& systemFonts,
                                             sound::PcmSinkFactory output) {
    silenceFluidSynthLog();
    auto state = std::make_unique<State>();
    state->settings = new_fluid_settings();
    if (state->settings == nullptr) {
        return nullptr;
    }
    fluid_settings_setnum(state->settings, "synth.sample-rate", kSampleRate);
    // The player follows the frames rendered here, not the wall clock.
    fluid_settings_setstr(state->settings, "player.timing-source", "sample");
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

int SynthHost::load(std::span<const std::uint8_t> midiFile) {
    if (!hasSoundFont()) {
        return 0;
    }
    auto song = std::make_unique<Song>();
    song->bytes.assign(midiFile.begin(), midiFile.end());
    std::lock_guard guard(state_->control);
    song->player = state_->newPlayer(song->bytes);
    if (song->player == nullptr) {
        return 0;
    }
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
    if (song->phase != Phase::Stopped) {
        return true;
    }
    if (s.stage != nullptr && s.stage != song) {
        s.haltLocked(*s.stage, lock);
    }
    s.idle.wait(lock, [&s] { return !s.busy; });
    s.stage = song;
    if (song->playedOut) {
        // FluidSynth's player does not start over once finished: a fresh one does.
        fluid_player_t* fresh = s.newPlayer(song->bytes);
        if (fresh == nullptr) {
            return false;
        }
        {
            std::lock_guard guard(s.synthLock);
            delete_fluid_player(song->player);
        }
        song->player = fresh;
        song->playedOut = false;
        song->renderedFrames = 0;
        song->heardFrames = 0;
        song->marks.assign(1, Mark{});
    }
    if (!s.openOutput()) {
        return false;
    }
    {
        std::lock_guard guard(s.synthLock);
        if (song->renderedFrames == 0) {
            // No instrument or controller of the song before may carry over into this one.
            fluid_synth_system_reset(s.synth);
        }
        fluid_player_play(song->player);
    }
    song->phase = Phase::Rendering;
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
    switch (song->phase) {
        case Phase::Rendering:
            return secondsOf(song->heardFrames);
        case Phase::Overtime:
            return overtimePosition(*song);
        case Phase::Stopped:
            break;
    }
    return song->stoppedAt;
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
        s.stage = nullptr;
    }
    {
        std::lock_guard guard(s.synthLock);
        delete_fluid_player(song->player);
    }
    s.songs.erase(number);
}

}  // namespace player
