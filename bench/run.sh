#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Measures the program in Release mode against peer programs in the same run and prints
# one table of medians. Every program with a window runs on an Xvfb of its own, so the X
# server's work for it can be counted with it; sound goes to a private PulseAudio server.
#   bench/run.sh                full run (3 runs of each figure, about 11 minutes once built)
#   BENCH_QUICK=1 bench/run.sh  one short run of each, to see that everything works
# Settings:
#   BENCH_BUILD        the build folder (default build-bench), built here in Release mode;
#                      the peers, tools and micro-benchmarks come from it
#   BENCH_PROGRAM      a horatell executable to measure instead of BUILD/bin/horatell,
#                      such as an earlier build, with its files beside it
#   BENCH_PROGRAM_ENV  NAME=VALUE settings (space-separated) for the measured program only
#   BENCH_PARTS        which parts to run (default "idle song fluidsynth micro limits")
#   BENCH_TABLE        where the table is written (default BUILD/bench-table.md)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
here="$root/bench"
BUILD=${BENCH_BUILD:-$root/build-bench}
QUICK=${BENCH_QUICK:-0}
PARTS=" ${BENCH_PARTS:-idle song fluidsynth micro limits} "
read -r -a PROGRAM_ENV <<<"${BENCH_PROGRAM_ENV:-}"
if [ "$QUICK" = 1 ]; then
    RUNS=1 IDLE_S=15 SETTLE_S=3 MUSIC_S=15
else
    RUNS=3 IDLE_S=60 SETTLE_S=5 MUSIC_S=60
fi
FONT=/usr/share/sounds/sf2/default-GM.sf2
# Music button and red stop button, window-relative.
MUSIC_X=345 MUSIC_Y=162
STOPIT_X=343 STOPIT_Y=197
# The wall-clock start of every measured program: no chime falls in the runs.
START_TIME="2026-12-12 10:05:30"

log() { echo "bench: $*" >&2; }
part() { [[ $PARTS == *" $1 "* ]]; }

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
# Niced: the machine is often shared with other builds, and the measurements are not.
jobs=$(($(nproc) < 2 ? $(nproc) : 2))
log "building in $BUILD (Release)"
nice cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null ||
    exit 1
nice cmake --build "$BUILD" -j "$jobs" --target horatell >/dev/null || exit 1
# The engine's test measures the player's limits (dense files, a 15 MB song) in Release too.
if part limits && ! nice cmake --build "$BUILD" -j "$jobs" --target test_fluidsynth_engine \
    >/dev/null; then
    log "the engine test does not build: no player limits"
    PARTS=${PARTS/ limits / }
fi
nice cmake -S "$here" -B "$BUILD/bench-tools" -DCMAKE_BUILD_TYPE=Release \
    -DHORATELL_BUILD="$BUILD" >/dev/null || exit 1
nice cmake --build "$BUILD/bench-tools" -j "$jobs" \
    --target minimal_qt_clock sound_envelope first_map >/dev/null || exit 1
if part micro && ! nice cmake --build "$BUILD/bench-tools" -j "$jobs" --target horatell_micro \
    >/dev/null; then
    log "the micro-benchmarks do not build: none measured"
    PARTS=${PARTS/ micro / }
fi
HORATELL=${BENCH_PROGRAM:-$BUILD/bin/horatell}
[ -x "$HORATELL" ] || { log "no program at $HORATELL"; exit 1; }
MINIMAL="$BUILD/bench-tools/minimal_qt_clock"
MICRO="$BUILD/bench-tools/horatell_micro"
ENVELOPE="$BUILD/bench-tools/sound_envelope"
FIRST_MAP="$BUILD/bench-tools/first_map"
SONG="$(dirname "$HORATELL")/Melodi_ett.Mid"

source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/private-pulse.sh"
source "$here/measure.sh"

e2e_init
start_private_pulse "$E2E_DIR/pulse" || { log "no private PulseAudio server"; exit 1; }
# A low-latency reader of the sink's monitor all along: without one the null sink holds
# every stream back by a second or two.
parec --device="$HORATELL_TEST_SINK.monitor" --format=s16le --rate=44100 --channels=1 \
    --latency-msec=10 >/dev/null 2>&1 &
E2E_PIDS+=($!)

# ---- Idle: each program alone on its own X server, the three at once ------------------
names=(horatell minimal xclock)
# How each is started (first_map takes NAME=VALUE settings before the program).
command_of() {
    case $1 in
        horatell) echo "${PROGRAM_ENV[@]}" "$HORATELL" ;;
        minimal) echo "$MINIMAL" ;;
        xclock) echo xclock -update 1 ;;
    esac
}
# Figures by "figure:name", each a list of the runs' values.
declare -A idle
# Starts a program on an Xvfb of its own; sets the pids and display of that name.
declare -A pid_of launcher_of xvfb_of
start_alone() {
    local name=$1 command
    start_own_xvfb || return 1
    xvfb_of[$name]=$OWN_XVFB_PID
    read -r -a command <<<"$(command_of "$name")"
    if ! launch_timed "$OWN_DISPLAY" "${command[@]}"; then
        log "$name: no window on $OWN_DISPLAY (see programs.log)"
        return 1
    fi
    pid_of[$name]=$LAUNCHED launcher_of[$name]=$LAUNCHER
}
end_alone() {
    end_process "${launcher_of[$1]}"
    end_process "${xvfb_of[$1]}"
}

if part idle; then
    # Once unmeasured, so that no program's start reads the libraries from disk for the
    # others.
    for name in "${names[@]}"; do
        start_alone "$name" || exit 1
        end_alone "$name"
    done
    for run in $(seq "$RUNS"); do
        log "idle run $run: ${IDLE_S} s"
        # Started one after another, each timed while the others idle; whoever starts
        # first takes turns.
        order=("${names[@]:$(((run - 1) % 3))}" "${names[@]:0:$(((run - 1) % 3))}")
        for name in "${order[@]}"; do
            start_alone "$name" || exit 1
            idle[map:$name]+=" $MAPPED_MS"
        done
        sleep "$SETTLE_S"
        declare -A cpu0 xcpu0 wake0 xwake0
        for name in "${names[@]}"; do
            cpu0[$name]=$(cpu_precise_ms "${pid_of[$name]}")
            xcpu0[$name]=$(cpu_precise_ms "${xvfb_of[$name]}")
            wake0[$name]=$(wakeups "${pid_of[$name]}")
            xwake0[$name]=$(wakeups "${xvfb_of[$name]}")
        done
        sleep "$IDLE_S"
        for name in "${names[@]}"; do
            p=${pid_of[$name]} x=${xvfb_of[$name]}
            cpu=$(minus "$(cpu_precise_ms "$p")" "${cpu0[$name]}")
            xcpu=$(minus "$(cpu_precise_ms "$x")" "${xcpu0[$name]}")
            idle[cpu:$name]+=" $cpu" idle[xcpu:$name]+=" $xcpu"
            idle[both:$name]+=" $(plus "$cpu" "$xcpu")"
            idle[wake:$name]+=" $(per_minute $(($(wakeups "$p") - wake0[$name])) "$IDLE_S")"
            idle[xwake:$name]+=" $(per_minute $(($(wakeups "$x") - xwake0[$name])) "$IDLE_S")"
            idle[pss:$name]+=" $(rollup_kb "$p" Pss)" idle[anon:$name]+=" $(rollup_kb "$p" Pss_Anon)"
            idle[rss:$name]+=" $(rollup_kb "$p" Rss)" idle[hwm:$name]+=" $(peak_kb "$p")"
        done
        for name in "${names[@]}"; do end_alone "$name"; done
    done
fi
# The median of a figure's runs: idle_median FIGURE NAME [mb].
idle_median() {
    local value
    # shellcheck disable=SC2086 # the runs' values, one word each
    value=$(median ${idle[$1:$2]:-})
    if [ "${3:-}" = mb ] && [ "$value" != n/a ]; then mb "$value"; else echo "$value"; fi
}

# ---- A song: the program on its own X server, then FluidSynth alone -------------------
# The clock alone on its X server, settled, with the sink recorded into RECORD.
start_clock_recording() {
    start_alone horatell || exit 1
    export DISPLAY=$OWN_DISPLAY
    find_window || { log "no clock window"; exit 1; }
    sleep 3
    start_recording "$1"
}
# Ends the recording (setting `stopped`) and the clock.
end_clock_recording() {
    stop_recording
    stopped=$(now)
    end_alone horatell
    unset DISPLAY
}
declare -a song_cpu song_x song_both steady_cpu steady_x steady_both song_mem first_h later_h hover_h
if part song; then
    for run in $(seq "$RUNS"); do
        log "song run $run (program): ${MUSIC_S} s"
        record="$E2E_DIR/song-$run.raw"
        start_clock_recording "$record"
        h=${pid_of[horatell]} x=${xvfb_of[horatell]}
        sleep 2.5 # parec's first seconds never arrive
        # The program's threads come and go while it plays: its CPU is from /proc/PID/stat,
        # which keeps the time of ended threads. The X server's threads stay.
        c0=$(cpu_ms "$h") x0=$(cpu_precise_ms "$x")
        click_timed "$MUSIC_X" "$MUSIC_Y"
        clicked=$CLICKED
        sleep 5
        c5=$(cpu_ms "$h") x5=$(cpu_precise_ms "$x")
        sleep $((MUSIC_S - 5))
        c60=$(cpu_ms "$h") x60=$(cpu_precise_ms "$x")
        song_cpu+=($((c60 - c0))) song_x+=($(minus "$x60" "$x0"))
        song_both+=($(plus "$((c60 - c0))" "$(minus "$x60" "$x0")"))
        steady_cpu+=($((c60 - c5))) steady_x+=($(minus "$x60" "$x5"))
        steady_both+=($(plus "$((c60 - c5))" "$(minus "$x60" "$x5")"))
        song_mem+=($(peak_kb "$h"))
        # A later song: stop, let the sink fall silent, click the music button again.
        click_in_window "$STOPIT_X" "$STOPIT_Y"
        sleep 2
        click_timed "$MUSIC_X" "$MUSIC_Y"
        clicked2=$CLICKED
        sleep 3
        end_clock_recording
        first_h+=($(onset_delay_ms "$record" "$clicked" "$stopped"))
        later_h+=($(onset_delay_ms "$record" "$clicked2" "$stopped"))

        # The first song once the pointer has rested on the music button, as a user's does
        # on the way to a click: the synthesizer was made ready meanwhile.
        log "song run $run (program, after a hover)"
        record="$E2E_DIR/hover-$run.raw"
        start_clock_recording "$record"
        xdotool mousemove $((WIN_X + MUSIC_X)) $((WIN_Y + MUSIC_Y))
        sleep 2.5 # parec's first seconds never arrive; the warm-up ends well within them
        click_timed "$MUSIC_X" "$MUSIC_Y"
        clicked=$CLICKED
        sleep 3
        end_clock_recording
        hover_h+=($(onset_delay_ms "$record" "$clicked" "$stopped"))
    done
fi

declare -a song_cpu_f steady_f song_mem_f first_f
if part fluidsynth; then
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
        song_cpu_f+=($c60) steady_f+=($((c60 - c5))) song_mem_f+=($(peak_kb "$f"))
        end_process "$f"
        sleep 1
        stop_recording
        stopped=$(now)
        first_f+=($(onset_delay_ms "$record" "$started" "$stopped"))
    done
fi

# ---- Micro-benchmarks (offscreen) -----------------------------------------------------
micro_json="$E2E_DIR/micro.json"
if part micro; then
    log "micro-benchmarks"
    QT_QPA_PLATFORM=offscreen "$MICRO" --benchmark_repetitions=$((QUICK == 1 ? 1 : 3)) \
        --benchmark_min_time=$((QUICK == 1 ? 0 : 1)).2 --benchmark_format=json \
        >"$micro_json" 2>/dev/null || log "micro-benchmarks failed"
fi

# ---- The player's limits: the engine test's own measurements ---------------------------
if part limits; then
    log "player limits"
    engine_log="$E2E_DIR/engine.txt"
    QT_QPA_PLATFORM=offscreen HORATELL_TEST_DATA="$root/tests" \
        "$BUILD/tests/test_fluidsynth_engine" denseFilesKeepEveryCallShort largeSongMemory \
        >"$engine_log" 2>&1 || log "engine test failed"
    longest_call=$(awk -F'longest other call: ' '/longest other call/ { split($2, a, ", "); sub(/ ms.*/, "", a[2])
        if (a[2] + 0 > max) { max = a[2] + 0; what = a[1] } } END { printf "%.1f %s", max, what }' \
        "$engine_log")
    large_song_kb=$(sed -n 's/.*a 15 MB song adds \([0-9]*\) kB.*/\1/p' "$engine_log")
fi

# ---- The table ------------------------------------------------------------------------
table=${BENCH_TABLE:-$BUILD/bench-table.md}
runs_of() { echo "${idle[$1:horatell]# } / ${idle[$1:minimal]# } / ${idle[$1:xclock]# }"; }
{
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'). Medians of $RUNS run(s); idle window ${IDLE_S} s" \
        "after ${SETTLE_S} s of settling, song window ${MUSIC_S} s."
    echo "Program measured: \`$HORATELL\`${BENCH_PROGRAM_ENV:+, with \`$BENCH_PROGRAM_ENV\`}."
    [ -n "${BENCH_PROGRAM:-}" ] && echo "Micro-benchmarks and player limits: the code of \`$BUILD\`."
    echo
    machine_description
    echo
    echo "| figure | Horatell | peer (same run) | ratio | target | met | xclock -update 1 (same run) | also |"
    echo "| --- | ---: | ---: | ---: | --- | --- | ---: | --- |"
    if part idle; then
        row "wake-ups idle, all threads (a minute)" "$(idle_median wake horatell)" \
            "minimal Qt clock" "$(idle_median wake minimal)" "<=65 a minute" \
            "$(idle_median wake xclock)" \
            "their X servers: $(idle_median xwake horatell) / $(idle_median xwake minimal) / $(idle_median xwake xclock); runs: $(runs_of wake)"
        row "CPU idle, program + its X server, ${IDLE_S} s (ms)" "$(idle_median both horatell)" \
            "minimal Qt clock" "$(idle_median both minimal)" 0.8 "$(idle_median both xclock)" \
            "runs: $(runs_of both)"
        row "CPU idle, the program alone (ms)" "$(idle_median cpu horatell)" "minimal Qt clock" \
            "$(idle_median cpu minimal)" - "$(idle_median cpu xclock)" "runs: $(runs_of cpu)"
        row "CPU idle, its X server alone (ms)" "$(idle_median xcpu horatell)" "minimal Qt clock" \
            "$(idle_median xcpu minimal)" - "$(idle_median xcpu xclock)" "runs: $(runs_of xcpu)"
        row "PSS idle (MB)" "$(idle_median pss horatell mb)" "minimal Qt clock" \
            "$(idle_median pss minimal mb)" 1.3 "$(idle_median pss xclock mb)" \
            "of which anonymous: $(idle_median anon horatell mb) / $(idle_median anon minimal mb) / $(idle_median anon xclock mb) MB"
        row "RSS idle (MB)" "$(idle_median rss horatell mb)" "minimal Qt clock" \
            "$(idle_median rss minimal mb)" 1.2 "$(idle_median rss xclock mb)" ""
        row "peak RSS idle, VmHWM (MB)" "$(idle_median hwm horatell mb)" "minimal Qt clock" \
            "$(idle_median hwm minimal mb)" - "$(idle_median hwm xclock mb)" ""
        row "start to first mapped window (ms)" "$(idle_median map horatell)" \
            "minimal Qt clock" "$(idle_median map minimal)" 1.3 "$(idle_median map xclock)" \
            "runs: $(runs_of map)"
    fi
    if part song; then
        row "CPU while a song plays, program + its X server, ${MUSIC_S} s from the click (ms)" \
            "$(median "${song_both[@]}")" "fluidsynth CLI" "$(median "${song_cpu_f[@]}")" 0.5 - \
            "program $(median "${song_cpu[@]}") + X server $(median "${song_x[@]}"); the peer from its start, no X server; runs: ${song_both[*]} / ${song_cpu_f[*]}"
        row "CPU while a song plays, program + its X server, s 5 to ${MUSIC_S} (ms)" \
            "$(median "${steady_both[@]}")" "fluidsynth CLI" "$(median "${steady_f[@]}")" - - \
            "both level meters at 40 frames a second; program $(median "${steady_cpu[@]}") + X server $(median "${steady_x[@]}"); runs: ${steady_both[*]}"
        row "peak memory while a song plays, VmHWM (MB)" "$(mb "$(median "${song_mem[@]}")")" \
            "fluidsynth CLI" "$(mb "$(median "${song_mem_f[@]}")")" 0.5 - ""
        row "click to first sound, first song (ms)" "$(median "${first_h[@]}")" \
            "fluidsynth start to first sound" "$(median "${first_f[@]}")" "<=100 ms" - \
            "runs: ${first_h[*]} / ${first_f[*]}"
        row "click to first sound, first song after a hover on the music button (ms)" \
            "$(median "${hover_h[@]}")" "fluidsynth start to first sound" "$(median "${first_f[@]}")" \
            "<=40 ms" - "runs: ${hover_h[*]}"
        row "click to first sound, later song (ms)" "$(median "${later_h[@]}")" \
            "fluidsynth start to first sound" "$(median "${first_f[@]}")" "<=40 ms" - \
            "runs: ${later_h[*]}"
    fi
    if part limits; then
        row "dense files: longest engine call (ms)" "${longest_call%% *}" "-" "-" "<=50 ms" - \
            "${longest_call#* }; 50,000 program changes, 100,000 notes or 20,000 resets at one tick"
        row "15 MB song: resident size added while it plays (MB)" "$(mb "${large_song_kb:-0}")" \
            "-" "-" "<=80 MB" - "some 5 million events, by the engine test"
    fi
    part micro && micro_rows "$micro_json"
} | tee "$table"
