# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Measuring helpers for bench/run.sh (sourced after tests/e2e/lib.sh).

CLOCK_TICKS=$(getconf CLK_TCK)

now() { date +%s.%N; }

# The settings, one a line, that start a program with the wall clock at START_TIME and
# running. Files' times stay true: shifted by a start time that differs from run to run,
# they make fontconfig find its caches stale and scan every font at each start (some
# 130 ms for a program that lays out text before its first window).
fake_clock() {
    local preload
    preload=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
    printf '%s\n' "LD_PRELOAD=$preload" "FAKETIME=@$START_TIME" NO_FAKE_STAT=1
}

# Starts a program on the fake clock (fake_clock) and sets LAUNCHED to its process id.
launch() {
    local settings
    mapfile -t settings < <(fake_clock)
    env "${settings[@]}" "$@" >>"$E2E_DIR/programs.log" 2>&1 &
    LAUNCHED=$!
    E2E_PIDS+=("$LAUNCHED")
}

# Clicks at a point of the window and sets CLICKED to the moment just before the click
# (xdotool's own start-up then counts against the program, never for it).
click_timed() {
    xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2))
    CLICKED=$(now)
    xdotool click 1
}

# Ends a process started here: politely, then after 10 s for good; its pid leaves
# E2E_PIDS, so the final clean-up never signals a number the system has given out again.
end_process() {
    local pid=$1 tries kept=()
    kill -TERM "$pid" 2>/dev/null
    for tries in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    for tries in "${E2E_PIDS[@]}"; do
        [ "$tries" = "$pid" ] || kept+=("$tries")
    done
    E2E_PIDS=("${kept[@]}")
    return 0
}

# Starts an Xvfb of its own on a free display from :150 on (the Xvfb tests take :90 to
# :140) and sets OWN_DISPLAY and OWN_XVFB_PID; DISPLAY stays as it is, so several can run
# at once. A display someone else takes meanwhile makes it try the next one.
start_own_xvfb() {
    local display pid tries lock
    for display in $(seq 150 250); do
        lock=/tmp/.X$display-lock
        [ -e "/tmp/.X11-unix/X$display" ] || [ -e "$lock" ] && continue
        Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >>"$E2E_DIR/xvfb-$display.log" 2>&1 &
        pid=$!
        E2E_PIDS+=("$pid")
        for tries in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            # The lock names the server that answers: ours, not another that won the race.
            if [ "$({ tr -d ' \n' <"$lock"; } 2>/dev/null)" = "$pid" ] &&
                DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
                OWN_DISPLAY=":$display" OWN_XVFB_PID=$pid
                return 0
            fi
            sleep 0.1
        done
        end_process "$pid"
    done
    log "no display for an Xvfb of its own"
    return 1
}

# Starts a program on a display through first_map, on the fake clock (for the program
# only), and waits for its first window. Sets LAUNCHED to the
# program's pid, LAUNCHER to first_map's (end the program through that one) and MAPPED_MS
# to the milliseconds from start to the first mapped window, "none" if it took over 30 s.
#   launch_timed DISPLAY [NAME=VALUE...] PROGRAM [ARG...]
launch_timed() {
    local display=$1 settings report tries
    shift
    mapfile -t settings < <(fake_clock)
    report=$(mktemp "$E2E_DIR/map.XXXXXX")
    DISPLAY=$display "$FIRST_MAP" -t 30 -o "$report" "${settings[@]}" "$@" \
        >>"$E2E_DIR/programs.log" 2>&1 &
    LAUNCHER=$!
    E2E_PIDS+=("$LAUNCHER")
    LAUNCHED= MAPPED_MS=none
    for tries in $(seq 350); do
        grep -q '^map ' "$report" && break
        kill -0 "$LAUNCHER" 2>/dev/null || break
        sleep 0.1
    done
    LAUNCHED=$(awk '$1 == "pid" { print $2 }' "$report")
    MAPPED_MS=$(awk '$1 == "map" { print $2 }' "$report")
    [ -n "$LAUNCHED" ] && [ "${MAPPED_MS:-none}" != none ] && kill -0 "$LAUNCHED" 2>/dev/null
}

# User plus system CPU time of a process, in milliseconds.
cpu_ms() {
    awk -v hz="$CLOCK_TICKS" '{ sub(/^.*\) /, ""); split($0, f, " ");
        printf "%d\n", (f[12] + f[13]) * 1000 / hz }' "/proc/$1/stat"
}

# CPU time of a process's live threads in milliseconds, to the microsecond (the ticks of
# /proc/PID/stat are 10 ms, too coarse for an idle clock). Threads that end are lost, so
# this is only for windows in which none does.
cpu_precise_ms() {
    awk '/^se.sum_exec_runtime/ { sum += $3 } END { printf "%.1f\n", sum }' /proc/"$1"/task/*/sched
}

# Voluntary context switches of a process's live threads: how often it woke from a sleep.
wakeups() {
    awk '/^voluntary_ctxt_switches:/ { sum += $2 } END { print sum + 0 }' /proc/"$1"/task/*/status
}

# A field of /proc/PID/smaps_rollup (Rss, Pss, Pss_Anon ...), in kB.
rollup_kb() { awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/smaps_rollup"; }

# A count over SECONDS, a minute.
per_minute() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.1f\n", n * 60 / s }'; }

plus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f\n", a + b }'; }

minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f\n", a - b }'; }

# What the figures were measured on.
machine_description() {
    local model memory
    model=$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)
    memory=$(awk '/^MemTotal:/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo)
    echo "Machine: $(nproc) CPUs ($model), $memory memory, Debian $(cat /etc/debian_version)," \
        "kernel $(uname -r), Qt $(pkg-config --modversion Qt6Core)," \
        "FluidSynth $(pkg-config --modversion fluidsynth); load average at the end:" \
        "$(cut -d' ' -f1-3 /proc/loadavg)."
}

# Peak resident memory of a running process, in kB.
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

mb() { awk -v k="$1" 'BEGIN { if (k ~ /^[0-9.]+$/) printf "%.1f", k / 1024; else printf "n/a" }'; }

median() {
    printf '%s\n' "$@" | grep -E '^[0-9.]+$' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a";
            else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Milliseconds from a moment to the first sound after it in a recording that stopped at
# STOPPED; "none" when nothing sounded. Times count back from the end of the recording,
# the part of it that is reliable.
onset_delay_ms() {
    local record=$1 from=$2 stopped=$3 back
    back=$(awk -v a="$from" -v b="$stopped" 'BEGIN { printf "%.3f", b - a }')
    # Thresholds just above digital silence: the first audible sample of the attack counts,
    # whatever the song's first instrument (a slow string attack needs 0.3 s to reach -45 dB).
    "$ENVELOPE" "$record" -70 -80 200 |
        awk -v c="$back" '$1 == "onset" && $3 <= c + 0.005 { printf "%d\n", (c - $3) * 1000; found = 1; exit }
            END { if (!found) print "none" }'
}

# One table row: the figure, the program's value, the peer's name and value, the target
# (a ratio to the peer such as 1.3, an absolute limit such as "<=40 ms", or "-" to report
# only), xclock's value ("-" where it has none) and a note.
row() {
    local figure=$1 value=$2 peer=$3 peerValue=$4 target=$5 second=$6 note=$7 ratio met limit
    ratio=$(awk -v a="$value" -v b="$peerValue" 'BEGIN {
        if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.2f", a / b; else print "n/a" }')
    case $target in
        -) met="report" ;;
        "<="*) limit=$(sed 's/^<= *\([0-9.]*\).*/\1/' <<<"$target")
           met=$(awk -v a="$value" -v t="$limit" 'BEGIN {
                if (a !~ /^[0-9.]+$/) print "n/a"; else print (a <= t ? "yes" : "NO") }') ;;
        *) met=$(awk -v r="$ratio" -v t="$target" 'BEGIN {
                if (r == "n/a") print "n/a"; else print (r <= t ? "yes" : "NO") }')
           target="<= ${target} x" ;;
    esac
    echo "| $figure | $value | $peer: $peerValue | $ratio | $target | $met | $second | $note |"
}

# Rows of the micro-benchmarks: the median of the repetitions, in ns a call.
micro_rows() {
    python3 - "$1" <<'PY'
import json, sys
try:
    data = json.load(open(sys.argv[1]))
except Exception:
    print("| micro-benchmarks | failed | | | | | | |")
    sys.exit(0)
names = {
    "BM_ClockUpdateDraw": "one clock update, erase and draw passes (ns)",
    "BM_ClockUpdateAndRepaint": "one clock update with its repaint (ns)",
    "BM_SingleBarMeterFrame": "one frame of the single-bar meter, drawn and repainted (ns)",
    "BM_MultiBarMeterFrame": "one frame of the multi-bar meter, drawn and repainted (ns)",
    "BM_MidiReadBytes": "reading Melodi_ett.Mid from memory (ns)",
    "BM_MidiReadFile": "reading Melodi_ett.Mid from disk (ns)",
}
times = {}
for b in data.get("benchmarks", []):
    name = b["run_name"] if "run_name" in b else b["name"]
    if b.get("run_type") == "aggregate":
        if b.get("aggregate_name") == "median":
            times[name] = b["cpu_time"]
        continue
    times.setdefault(name + "#runs", []).append(b["cpu_time"])
for key, label in names.items():
    value = times.get(key)
    if value is None:
        runs = sorted(times.get(key + "#runs", []))
        value = runs[len(runs) // 2] if runs else None
    shown = "n/a" if value is None else f"{value:,.0f}"
    print(f"| {label} | {shown} | Google Benchmark, offscreen | | report | regression figure | - | |")
PY
}
