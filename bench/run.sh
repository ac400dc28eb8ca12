#!/usr/bin/env bash
# Measures the program in Release mode against peer programs in the same run, under
# Xvfb and a private PulseAudio server, and prints one table of medians.
#   bench/run.sh                full run (3 runs of each figure, about 20 minutes)
#   BENCH_QUICK=1 bench/run.sh  one short run of each, to see that everything works
# BENCH_BUILD names the build folder (default build-bench); the table is also written
# to BUILD/bench-table.md.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
here="$root/bench"
BUILD=${BENCH_BUILD:-$root/build-bench}
QUICK=${BENCH_QUICK:-0}
if [ "$QUICK" = 1 ]; then
    RUNS=1 IDLE_S=15 MUSIC_S=15
else
    RUNS=3 IDLE_S=120 MUSIC_S=60
fi
FONT=/usr/share/sounds/sf2/default-GM.sf2
# Music button and red stop button, window-relative.
MUSIC_X=345 MUSIC_Y=162
STOPIT_X=343 STOPIT_Y=197
# The wall-clock start of every measured program: no chime falls in the runs.
START_TIME="2026-12-12 10:05:30"

log() { echo "bench: $*" >&2; }

# ---- Packages only the bench uses -----------------------------------------------------
bench_packages=(x11-apps fluidsynth libbenchmark-dev)
missing=()
for package in "${bench_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    log "installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2 || exit 1
fi

# ---- Build ----------------------------------------------------------------------------
log "building in $BUILD (Release)"
cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null || exit 1
# The engine's test measures the player's limits (dense files, a 15 MB song) in Release too.
cmake --build "$BUILD" -j "$(nproc)" --target horatell test_fluidsynth_engine >/dev/null || exit 1
cmake -S "$here" -B "$BUILD/bench-tools" -DCMAKE_BUILD_TYPE=Release -DHORATELL_BUILD="$BUILD" \
    >/dev/null || exit 1
cmake --build "$BUILD/bench-tools" -j "$(nproc)" >/dev/null || exit 1
HORATELL="$BUILD/bin/horatell"
MINIMAL="$BUILD/bench-tools/minimal_qt_clock"
MICRO="$BUILD/bench-tools/horatell_micro"
ENVELOPE="$BUILD/bench-tools/sound_envelope"
SONG="$BUILD/bin/Melodi_ett.Mid"

source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/private-pulse.sh"
source "$here/measure.sh"

e2e_init
start_private_pulse "$E2E_DIR/pulse" || { log "no private PulseAudio server"; exit 1; }
start_xvfb || exit 1
# A low-latency reader of the sink's monitor all along: without one the null sink holds
# every stream back by a second or two.
parec --device="$HORATELL_TEST_SINK.monitor" --format=s16le --rate=44100 --channels=1 \
    --latency-msec=10 >/dev/null 2>&1 &
E2E_PIDS+=($!)

# ---- Idle: the program, the minimal Qt clock and xclock side by side ------------------
declare -a idle_cpu_h idle_cpu_q idle_cpu_x idle_mem_h idle_mem_q idle_mem_x
for run in $(seq "$RUNS"); do
    log "idle run $run: ${IDLE_S} s"
    launch "$HORATELL" && h=$LAUNCHED
    find_window || { log "no clock window"; exit 1; }
    launch "$MINIMAL" && q=$LAUNCHED
    launch xclock -update 1 -geometry 164x164+10+560 && x=$LAUNCHED
    sleep 3
    h0=$(cpu_precise_ms "$h") q0=$(cpu_precise_ms "$q") x0=$(cpu_precise_ms "$x")
    sleep "$IDLE_S"
    idle_cpu_h+=($(minus "$(cpu_precise_ms "$h")" "$h0"))
    idle_cpu_q+=($(minus "$(cpu_precise_ms "$q")" "$q0"))
    idle_cpu_x+=($(minus "$(cpu_precise_ms "$x")" "$x0"))
    idle_mem_h+=($(peak_kb "$h")) idle_mem_q+=($(peak_kb "$q")) idle_mem_x+=($(peak_kb "$x"))
    end_process "$h" && end_process "$q" && end_process "$x"
done

# ---- A song: the program, then FluidSynth alone ---------------------------------------
declare -a song_cpu_h song_steady_h song_mem_h first_h later_h
for run in $(seq "$RUNS"); do
    log "song run $run (program): ${MUSIC_S} s"
    launch "$HORATELL" && h=$LAUNCHED
    find_window || { log "no clock window"; exit 1; }
    sleep 3
    record="$E2E_DIR/song-$run.raw"
    start_recording "$record"
    sleep 2.5  # parec's first seconds never arrive
    c0=$(cpu_ms "$h")
    click_timed "$MUSIC_X" "$MUSIC_Y"
    clicked=$CLICKED
    sleep 5
    c5=$(cpu_ms "$h")
    sleep $((MUSIC_S - 5))
    c60=$(cpu_ms "$h")
    song_cpu_h+=($((c60 - c0))) song_steady_h+=($((c60 - c5))) song_mem_h+=($(peak_kb "$h"))
    # A later song: stop, let the sink fall silent, click the music button again.
    click_in_window "$STOPIT_X" "$STOPIT_Y"
    sleep 2
    click_timed "$MUSIC_X" "$MUSIC_Y"
    clicked2=$CLICKED
    sleep 3
    stop_recording
    stopped=$(now)
    end_process "$h"
    first_h+=($(onset_delay_ms "$record" "$clicked" "$stopped"))
    later_h+=($(onset_delay_ms "$record" "$clicked2" "$stopped"))
done

declare -a song_cpu_f song_steady_f song_mem_f first_f
for run in $(seq "$RUNS"); do
    log "song run $run (fluidsynth): ${MUSIC_S} s"
    record="$E2E_DIR/fluid-$run.raw"
    start_recording "$record"
    sleep 2.5
    started=$(now)
    launch fluidsynth -ni -a alsa -o audio.alsa.device=default "$FONT" "$SONG" && f=$LAUNCHED
    sleep 5
    c5=$(cpu_ms "$f")
    sleep $((MUSIC_S - 5))
    c60=$(cpu_ms "$f")
    song_cpu_f+=($c60) song_steady_f+=($((c60 - c5))) song_mem_f+=($(peak_kb "$f"))
    end_process "$f"
    sleep 1
    stop_recording
    stopped=$(now)
    first_f+=($(onset_delay_ms "$record" "$started" "$stopped"))
done

# ---- Micro-benchmarks (offscreen) -----------------------------------------------------
log "micro-benchmarks"
micro_json="$E2E_DIR/micro.json"
QT_QPA_PLATFORM=offscreen "$MICRO" --benchmark_repetitions=$((QUICK == 1 ? 1 : 3)) \
    --benchmark_min_time=$((QUICK == 1 ? 0 : 1)).2 --benchmark_format=json \
    >"$micro_json" 2>/dev/null || log "micro-benchmarks failed"

# ---- The player's limits: the engine test's own measurements ---------------------------
log "player limits"
engine_log="$E2E_DIR/engine.txt"
QT_QPA_PLATFORM=offscreen HORATELL_TEST_DATA="$root/tests" "$BUILD/tests/test_fluidsynth_engine" \
    denseFilesKeepEveryCallShort largeSongMemory >"$engine_log" 2>&1 || log "engine test failed"
longest_call=$(awk -F'longest call: ' '/longest call/ { split($2, a, ", "); sub(/ ms.*/, "", a[2])
    if (a[2] + 0 > max) { max = a[2] + 0; what = a[1] } } END { printf "%.1f %s", max, what }' "$engine_log")
large_song_kb=$(sed -n 's/.*a 15 MB song adds \([0-9]*\) kB.*/\1/p' "$engine_log")

# ---- The table ------------------------------------------------------------------------
table="$BUILD/bench-table.md"
{
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'). Medians of $RUNS run(s); idle window ${IDLE_S} s," \
        "song window ${MUSIC_S} s."
    echo
    machine_description
    echo
    echo "| figure | Horatell | peer (same run) | ratio | target | met | also |"
    echo "| --- | ---: | ---: | ---: | --- | --- | --- |"
    row "CPU idle, ${IDLE_S} s (ms)" "$(median "${idle_cpu_h[@]}")" "minimal Qt clock" \
        "$(median "${idle_cpu_q[@]}")" 1.0 \
        "xclock -update 1: $(median "${idle_cpu_x[@]}") ms; runs: ${idle_cpu_h[*]} / ${idle_cpu_q[*]}"
    row "peak memory idle, VmHWM (MB)" "$(mb "$(median "${idle_mem_h[@]}")")" "minimal Qt clock" \
        "$(mb "$(median "${idle_mem_q[@]}")")" 1.5 "xclock: $(mb "$(median "${idle_mem_x[@]}")") MB"
    row "CPU while a song plays, ${MUSIC_S} s from the click (ms)" "$(median "${song_cpu_h[@]}")" \
        "fluidsynth CLI" "$(median "${song_cpu_f[@]}")" 0.5 \
        "the peer from its start; runs: ${song_cpu_h[*]} / ${song_cpu_f[*]}"
    row "CPU while a song plays, s 5 to ${MUSIC_S} (ms)" "$(median "${song_steady_h[@]}")" \
        "fluidsynth CLI" "$(median "${song_steady_f[@]}")" - "load excluded"
    row "peak memory while a song plays (MB)" "$(mb "$(median "${song_mem_h[@]}")")" \
        "fluidsynth CLI" "$(mb "$(median "${song_mem_f[@]}")")" 0.5 ""
    row "click to first sound, first song (ms)" "$(median "${first_h[@]}")" \
        "fluidsynth start to first sound" "$(median "${first_f[@]}")" - \
        "runs: ${first_h[*]} / ${first_f[*]}"
    row "click to first sound, later song (ms)" "$(median "${later_h[@]}")" \
        "fluidsynth start to first sound" "$(median "${first_f[@]}")" "<=40 ms" \
        "runs: ${later_h[*]}"
    row "dense files: longest engine call (ms)" "${longest_call%% *}" "-" "-" "<=50 ms" \
        "${longest_call#* }; 50,000 program changes, 100,000 notes or 20,000 resets at one tick"
    row "15 MB song: resident size added while it plays (MB)" "$(mb "${large_song_kb:-0}")" "-" "-" \
        "<=80 MB" "some 5 million events, by the engine test"
    micro_rows "$micro_json"
} | tee "$table"
