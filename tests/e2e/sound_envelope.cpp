// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads a recording (raw 16-bit little-endian mono at 44100 Hz, as parec writes it)
// and prints where sounds begin: one line "onset START_S END_S PEAK_DB" for each rise
// from silence, times from the recording's start and back from its end, then a line
// "length S" and "loud S" (seconds louder than the silence threshold). A line
// "offset START_S END_S" marks where each sound has died away, and "last_loud START_S
// END_S" where the last sound ended.
//   sound_envelope FILE [ON_DB] [OFF_DB] [QUIET_MS]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [ON_DB] [OFF_DB] [QUIET_MS]\n", argv[0]);
        return 2;
    }
    const double onDb = argc > 2 ? std::atof(argv[2]) : -35.0;
    const double offDb = argc > 3 ? std::atof(argv[3]) : -50.0;
    const double quietMs = argc > 4 ? std::atof(argv[4]) : 60.0;
    constexpr int Rate = 44100;
    constexpr int Window = Rate / 100;  // 10 ms

    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    const double length = static_cast<double>(samples.size()) / Rate;

    bool sounding = false;
    bool armed = true;    // silent long enough for the next rise to count as a new sound
    double silentMs = 0;  // length of the run of silent windows so far
    double loud = 0;
    double lastLoud = 0;
    for (std::size_t start = 0; start + Window <= samples.size(); start += Window) {
        double sum = 0;
        double peak = 0;
        for (std::size_t i = start; i < start + Window; ++i) {
            const double v = samples[i] / 32768.0;
            sum += v * v;
            peak = std::max(peak, std::fabs(v));
        }
        const double db = 10 * std::log10(sum / Window + 1e-12);
        const double t = static_cast<double>(start) / Rate;
        if (db > offDb) {
            loud += 0.01;
            lastLoud = t + 0.01;
        }
        if (db < offDb) {
            silentMs += 10;
            if (sounding) {
                sounding = false;
                std::printf("offset %.3f %.3f\n", t, length - t);
            }
            armed = armed || silentMs >= quietMs;
        } else {
            silentMs = 0;
            if (!sounding && armed && db > onDb) {
                sounding = true;
                armed = false;
                std::printf("onset %.3f %.3f %.1f\n", t, length - t, 20 * std::log10(peak + 1e-12));
            }
        }
    }
    std::printf("length %.3f\nloud %.2f\nlast_loud %.3f %.3f\n", length, loud, lastLoud,
                length - lastLoud);
    return 0;
}
