#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The suite's last step: nothing it started may still run. Every process an end-to-end
# test starts carries HORATELL_E2E_SUITE (this build's folder) in its environment, so
# programs of the same names that belong to the user or to another build are left out.
set -u
suite=${HORATELL_E2E_SUITE:?set by ctest}
names='Xvfb|pulseaudio|parec|dbus-daemon|dbus-launch|at-spi-bus-laun|at-spi2-registr|weston|openbox|horatell'
left=0
for pid in $(pgrep -x "$names"); do
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "HORATELL_E2E_SUITE=$suite"; then
        echo "still running: $pid $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)"
        left=$((left + 1))
    fi
done
if [ "$left" -gt 0 ]; then
    echo "FAIL: $left process(es) of the suite left running"
    exit 1
fi
echo "PASS: nothing of the suite left running"
