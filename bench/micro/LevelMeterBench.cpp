// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One frame of each level meter on its PictureBox, drawn and repainted, as one tick of
// the meter's 25 ms timer does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

#include "EqualizerFrames.h"
#include "PictureBox.h"
#include "RandomSource.h"

using namespace horatell;

namespace {

using FrameDrawer = void (*)(toolkit::Canvas&, toolkit::RandomSource&);

void meterFrame(benchmark::State& state, const char* picture, FrameDrawer draw) {
    toolkit::PictureBox meter;
    meter.setPicture(QPixmap(QString::fromUtf8(picture)));
    meter.show();
    QCoreApplication::processEvents();
    toolkit::SeededRandom random;
    random.seed(12345);
    for (auto _ : state) {
        draw(meter, random);
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(meter.surface().constBits());
}

void BM_SingleBarMeterFrame(benchmark::State& state) {
    meterFrame(state, HORATELL_SOURCE "/assets/artwork/equalizer1.png", player::drawSingleBarFrame);
}
void BM_MultiBarMeterFrame(benchmark::State& state) {
    meterFrame(state, HORATELL_SOURCE "/assets/artwork/equalizer2.png", player::drawMultiBarFrame);
}

}  // namespace

BENCHMARK(BM_SingleBarMeterFrame);
BENCHMARK(BM_MultiBarMeterFrame);
