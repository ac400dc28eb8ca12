#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The command line of the real program with no display at all (no DISPLAY, no Wayland, no
# QT_QPA_PLATFORM): --help and --version answer and end with status 0, a mistake prints a
# usage on the error stream and ends with 2, and none of them meets the running clock.
# Usage: command_line.sh BINARY
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# run ARGS...: sets STATUS, OUT (its standard output) and ERR (its error stream).
run() {
    timeout 20 "$binary" "$@" >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    STATUS=$?
    OUT=$(cat "$E2E_DIR/out")
    ERR=$(cat "$E2E_DIR/err")
}

# expect NAME STATUS STREAM FIRST-LINE-PATTERN ARGS...
expect() {
    local name=$1 status=$2 stream=$3 pattern=$4 first silent
    shift 4
    run "$@"
    if [ "$stream" = out ]; then
        first=$(head -n 1 <<<"$OUT") silent=$ERR
    else
        first=$(head -n 1 <<<"$ERR") silent=$OUT
    fi
    if [ "$STATUS" = "$status" ] && [[ $first =~ $pattern ]] && [ -z "$silent" ]; then
        pass "$name: status $STATUS, \"$first\""
    else
        fail "$name: status $STATUS, stdout \"$OUT\", stderr \"$ERR\""
    fi
}

usage='^Usage: horatell \[OPTION\]\.\.\.$'
version='^horatell [0-9]+\.[0-9]+\.[0-9]+$'
expect "--help" 0 out "$usage" --help
expect "-h" 0 out "$usage" -h
expect "--version" 0 out "$version" --version
expect "-v" 0 out "$version" -v
expect "an unknown option" 2 err "^horatell: Unknown option 'bogus'\.$" --bogus
expect "an argument" 2 err "^horatell: unexpected argument 'now'$" now

# The help names what the manual page names, in full: the files and the logging rules.
run --help
for text in "~/.config/horatell/Horatell.conf" "io.github.horatell.Horatell.desktop" \
    horatell-synth.so default-GM.sf2 QT_LOGGING_RULES "horatell.*.debug=true"; do
    grep -qF -- "$text" <<<"$OUT" || fail "--help does not mention $text"
done

# None of them reached the single-copy lock: a clock running now is left alone.
left=$(cd "$XDG_RUNTIME_DIR" && ls -d horatell.* 2>/dev/null)
[ -z "$left" ] && pass "no lock or socket taken" || fail "the runtime folder holds: $left"

e2e_finish
