# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A private PulseAudio server for tests: a null sink behind a socket in a folder of the
# test's own, so nothing reaches (or depends on) a desktop's sound server.
# Source this file, then:
#   start_private_pulse DIR   starts the server, waits until it answers, and exports
#                             PULSE_SERVER, HORATELL_TEST_SINK and HORATELL_PULSE_PID
#   stop_private_pulse        stops the server started above and waits for it to end
# ALSA's "default" PCM and mixer reach the server through PULSE_SERVER (libasound2-plugins).

HORATELL_TEST_SINK=horatell_test
HORATELL_PULSE_PID=

start_private_pulse() {
    local dir=${1:-}
    if [[ -z $dir ]]; then
        echo "start_private_pulse: no folder given" >&2
        return 2
    fi
    if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
        echo "start_private_pulse: pulseaudio or pactl is not installed" >&2
        return 3
    fi
    mkdir -p "$dir/runtime" "$dir/home" || return 1
    # The server keeps its runtime files and cookie inside the folder, so several test
    # servers (and a desktop's own) never share state. Running as root needs -n and no
    # --system: system mode refuses root clients.
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home" \
        pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
        --log-target=file:"$dir/pulse.log" \
        --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        --load="module-null-sink sink_name=$HORATELL_TEST_SINK rate=44100 channels=2" \
        </dev/null >/dev/null 2>&1 &
    HORATELL_PULSE_PID=$!
    export PULSE_SERVER="unix:$dir/native"
    export HORATELL_TEST_SINK HORATELL_PULSE_PID

    local tries
    for ((tries = 0; tries < 100; tries++)); do
        if ! kill -0 "$HORATELL_PULSE_PID" 2>/dev/null; then
            echo "start_private_pulse: the server ended at start-up (see $dir/pulse.log)" >&2
            HORATELL_PULSE_PID=
            return 1
        fi
        if pactl info >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "start_private_pulse: the server did not answer within 10 s" >&2
    stop_private_pulse
    return 1
}

stop_private_pulse() {
    if [[ -n ${HORATELL_PULSE_PID:-} ]]; then
        # SIGTERM: a background job of a non-interactive shell ignores SIGINT.
        # Both may fail harmlessly (already gone; ended by the signal): keep callers that
        # run under set -e going.
        kill -TERM "$HORATELL_PULSE_PID" 2>/dev/null || true
        wait "$HORATELL_PULSE_PID" 2>/dev/null || true
        HORATELL_PULSE_PID=
    fi
}
