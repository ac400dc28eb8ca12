#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages Horatell needs to build, run and be tested.
# Usage: install-deps.sh [run|test]   (test adds the tools of the headless tests)
set -euo pipefail

build_and_run=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools
    qt6-tools-dev qt6-l10n-tools  # lupdate and lrelease: the translations
    # Qt TextToSpeech, the desktop's voice; its header needs QtQmlIntegration's, which
    # Debian packs in qt6-declarative-dev without a dependency on it.
    qt6-speech-dev qt6-declarative-dev
    libsndfile1-dev libasound2-dev libasound2-plugins libfluidsynth-dev libxcb1-dev
    fluid-soundfont-gm fonts-dejavu-core fonts-dejavu-extra
    dpkg-dev  # dpkg-shlibdeps: the Debian package's dependencies
)
test_tools=(
    xvfb xauth xdotool x11-utils faketime imagemagick
    openbox wmctrl  # a window manager to send a close request (e2e window test)
    python3-xlib  # a client that pings the window as a desktop does
    pulseaudio pulseaudio-utils sox
    python3-mido  # an independent reading of MIDI durations for the player tests
    timgm6mb-soundfont clang libclang-rt-14-dev
    desktop-file-utils appstream  # validators of the menu entry and metadata
    lintian reuse  # the Debian package's checks and every file's licence (REUSE)
    # A session bus of each test's own; the launcher is there as on a desktop, so the
    # tests meet what a desktop's session meets. AT-SPI reads the widgets as a screen
    # reader does.
    dbus-daemon dbus-x11 at-spi2-core python3-pyatspi
    # A window manager for the one-copy test; a headless Wayland compositor and Qt's
    # Wayland platform for running the clock natively there.
    openbox wmctrl weston qt6-wayland
    # The desktop's speech service for the speaking clock's desktop voice.
    qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng
    playerctl  # a real MPRIS client for the media controls' test
)

packages=("${build_and_run[@]}")
if [ "${1:-run}" = test ]; then
    packages+=("${test_tools[@]}")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
