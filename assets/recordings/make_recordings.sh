#!/bin/bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Horatell's sound recordings into this folder:
#   blip.QVE        short click
#   CHIMES.MID      two-second bell strike (a wave file, whatever the name says)
#   S_Kloc_A.QVE    "Klockan är"
#   S_00.QVE ..     the Swedish numbers 0 to 59, one a file
#   S_59.QVE
# Every file is RIFF WAVE, 16-bit signed PCM, mono, 22050 Hz (espeak-ng's own
# rate, so the speech is never resampled).
#
# Debian 12 packages: espeak-ng (1.51), sox (14.4.2); awk and coreutils come
# with the base system.
#   apt-get install espeak-ng sox
#
# Running it again writes the same bytes: espeak-ng is deterministic, every sox
# call runs without dither (-D) and in repeatable mode (-R), and every number
# handed to sox is printed with a fixed precision.
#
# Usage: ./make_recordings.sh   (prints a Markdown table of the measured files)
set -euo pipefail
export LC_ALL=C # decimal points, not commas, in every number awk prints

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

readonly rate=22050
readonly sox=(sox -D -R)
readonly wave_out=(-t wav -r "$rate" -c 1 -b 16 -e signed-integer)

# Every speech file is levelled to this RMS (dBFS, measured on the trimmed
# speech). The loudest espeak-ng phrase here has a crest factor of 21 dB, so
# its peak lands near -2 dBFS.
readonly speech_rms_db=-23
# Air left around each word so that four files played back to back flow.
readonly lead_air=0.04
readonly tail_air=0.05

calc() { awk "BEGIN { printf \"%.4f\", ($1) }"; }

# stat_field FILE LABEL: one figure from sox's "stats" report
stat_field() {
    sox "$1" -n stats 2>&1 | awk -v label="$2" 'index($0, label) == 1 { print $NF }'
}

speak() {
    local text=$1 out=$2
    # Voice settings spelled out so a changed default cannot change the files.
    espeak-ng -v sv -s 175 -p 50 -a 100 -b 1 -w "$work/raw.wav" "$text"
    # espeak-ng pads with digital silence (up to 50 ms before, 300 ms after).
    # Cut exactly at the first and last non-zero sample so no soft consonant
    # is lost, then fade the edges: some words start or end on a step (the
    # burst of "k", the "t" of "ett") that would otherwise click.
    local first count
    read -r first count < <(sox "$work/raw.wav" -t dat - | awk '
        /^;/ { next }
        { i++ }
        $2 + 0 != 0 { if (!f) f = i; l = i }
        END { print f - 1, l - f + 1 }')
    "${sox[@]}" "$work/raw.wav" "$work/trim.wav" \
        trim "${first}s" "${count}s" fade h 0.002 0 0.005
    local rms gain
    rms=$(stat_field "$work/trim.wav" "RMS lev dB")
    gain=$(calc "$speech_rms_db - ($rms)")
    "${sox[@]}" "$work/trim.wav" "${wave_out[@]}" "$here/$out" \
        gain "$gain" pad "$lead_air" "$tail_air"
}

make_speech() {
    speak "Klockan är" S_Kloc_A.QVE
    local n
    for n in $(seq 0 59); do
        # espeak-ng reads digits as words: 0 "noll", 1 "ett", 29 "tjugonio".
        speak "$n" "$(printf 'S_%02d.QVE' "$n")"
    done
}

# A 30 ms tick: a 1600 Hz sine that falls 30 dB over its length, with a
# 1.5 ms fade in and a 10 ms fade out so it starts and ends on zero.
make_blip() {
    "${sox[@]}" -n "${wave_out[@]}" "$here/blip.QVE" \
        synth 0.03 sine 1600 synth 0.03 exp amod 33.3333 0 0 0 15 \
        fade h 0.0015 0.03 0.01 gain -n -12
}

# A bell: partials of a 392 Hz strike note, each with its own exponential
# decay. The envelope is sox's "exp" wave used as an amplitude modulator: one
# cycle long, falling 90 dB (p2 counts 2 dB steps). Pairs a few cents apart
# beat slowly, which gives the ring its warmth; the high partials die within a
# fraction of a second and form the strike.
make_chime() {
    local fundamental=392 length=2
    local partials=(
        # ratio  mix    seconds to fall 60 dB
        "0.5     0.16   2.2" # hum
        "0.502   0.10   2.0"
        "1.0     0.16   1.8" # prime
        "1.004   0.12   1.7"
        "1.19    0.14   1.3" # minor third
        "1.5     0.07   1.0" # fifth
        "2.0     0.16   1.1" # octave
        "2.006   0.06   1.0"
        "2.5     0.04   0.6"
        "2.76    0.05   0.5"
        "3.0     0.03   0.4"
        "4.07    0.02   0.25"
        "5.4     0.015  0.15"
    )
    local mix_inputs=() i=0 line ratio amount t60
    for line in "${partials[@]}"; do
        read -r ratio amount t60 <<<"$line"
        local freq cycle duration
        freq=$(calc "$ratio * $fundamental")
        cycle=$(calc "$t60 * 1.5")
        duration=$(calc "$cycle < $length ? $cycle : $length")
        i=$((i + 1))
        "${sox[@]}" -n -r "$rate" -c 1 -b 16 "$work/partial$i.wav" \
            synth "$duration" sine "$freq" \
            synth "$duration" exp amod "$(calc "1 / $cycle")" 0 0 0 45 \
            pad 0 "$(calc "$length - $duration")"
        mix_inputs+=(-v "$amount" "$work/partial$i.wav")
    done
    # 2 ms attack so the strike does not click; the last 0.25 s fade to zero
    # from about -48 dB under the strike.
    "${sox[@]}" -m "${mix_inputs[@]}" "${wave_out[@]}" "$here/CHIMES.MID" \
        fade h 0.002 "$length" 0.25 gain -n -6
}

# Fails unless FILE is 16-bit mono PCM wave at the rate above and leaves
# headroom; prints its row of the table.
check_and_report() {
    local file=$1 content=$2
    [[ $(soxi -t "$file") == wav && $(soxi -r "$file") == "$rate" &&
        $(soxi -c "$file") == 1 && $(soxi -b "$file") == 16 &&
        $(soxi -e "$file") == "Signed Integer PCM" ]] || {
        echo "wrong format: $file" >&2
        return 1
    }
    local length peak rms dc
    length=$(stat_field "$file" "Length s")
    peak=$(stat_field "$file" "Pk lev dB")
    rms=$(stat_field "$file" "RMS lev dB")
    dc=$(stat_field "$file" "DC offset")
    if awk "BEGIN { exit !($peak > -1) }"; then
        echo "too close to clipping ($peak dBFS): $file" >&2
        return 1
    fi
    printf '| %s | %s | %s | %s | %s | %s |\n' \
        "$(basename "$file")" "$content" "$length" "$peak" "$rms" "$dc"
}

make_blip
make_chime
make_speech

echo "| File | Content | Length (s) | Peak (dBFS) | RMS (dBFS) | DC offset |"
echo "|---|---|---|---|---|---|"
check_and_report "$here/blip.QVE" "click"
check_and_report "$here/CHIMES.MID" "bell strike"
check_and_report "$here/S_Kloc_A.QVE" "\"Klockan är\""
for n in $(seq 0 59); do
    check_and_report "$here/$(printf 'S_%02d.QVE' "$n")" "\"$n\""
done
