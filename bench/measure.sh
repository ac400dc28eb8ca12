# Measuring helpers for bench/run.sh (sourced after tests/e2e/lib.sh).

CLOCK_TICKS=$(getconf CLK_TCK)

now() { date +%s.%N; }

# Starts a program with the wall clock set to START_TIME and running, and sets LAUNCHED
# to its process id.
launch() {
    local preload
    preload=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
    env LD_PRELOAD="$preload" FAKETIME="@$START_TIME" "$@" >>"$E2E_DIR/programs.log" 2>&1 &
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

end_process() {
    kill -TERM "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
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

mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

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

# One table row: figure, Horatell's value, peer name, peer value, target ratio, note.
row() {
    local figure=$1 value=$2 peer=$3 peerValue=$4 target=$5 note=$6 ratio met
    ratio=$(awk -v a="$value" -v b="$peerValue" 'BEGIN {
        if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.2f", a / b; else print "n/a" }')
    case $target in
        -) met="report" ;;
        "<="*" ms" | "<="*" MB") met=$(awk -v a="$value" -v t="${target//[^0-9]/}" 'BEGIN {
                if (a !~ /^[0-9.]+$/) print "n/a"; else print (a <= t ? "yes" : "NO") }') ;;
        *) met=$(awk -v r="$ratio" -v t="$target" 'BEGIN {
                if (r == "n/a") print "n/a"; else print (r <= t ? "yes" : "NO") }')
           target="<= ${target} x" ;;
    esac
    echo "| $figure | $value | $peer: $peerValue | $ratio | $target | $met | $note |"
}

# Rows of the micro-benchmarks: the median of the repetitions, in ns a call.
micro_rows() {
    python3 - "$1" <<'PY'
import json, sys
try:
    data = json.load(open(sys.argv[1]))
except Exception:
    print("| micro-benchmarks | failed | | | | | |")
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
    print(f"| {label} | {shown} | Google Benchmark, offscreen | | report | regression figure | |")
PY
}
