#!/bin/sh

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Rebuilds the clock window's pictures in this folder from the drawing code in src/.
# Needs g++, pkg-config and the Qt 6 Gui development files.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -fPIC -o "$work/make_artwork" "$here"/src/*.cpp \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make_artwork" "$here"
