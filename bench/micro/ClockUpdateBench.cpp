// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One clock update on the face as the window has it: the erase and draw passes of the
// hands on a PictureBox holding the face picture, then (in the second figure) the repaint
// of what they changed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

#include "AnalogClock.h"
#include "PictureBox.h"
#include "TimeOfDay.h"

using namespace horatell;

namespace {

const QString FacePicture = QStringLiteral(HORATELL_SOURCE "/assets/artwork/face.png");

void clockUpdate(benchmark::State& state, bool repaint) {
    toolkit::PictureBox face;
    face.setPicture(QPixmap(FacePicture));
    face.show();
    QCoreApplication::processEvents();
    toolkit::SettableTimeOfDay time(10 * 3600 + 23 * 60 + 45);
    horatell::clock::AnalogClock clock(time, face);
    clock.tick();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // One second on: the second hand moves every time, the minute hand once in 60.
        time.advance(1);
        clock.tick();
        if (repaint) {
            QCoreApplication::processEvents();
        }
    }
    benchmark::DoNotOptimize(face.surface().constBits());
}

void BM_ClockUpdateDraw(benchmark::State& state) {
    clockUpdate(state, false);
}
void BM_ClockUpdateAndRepaint(benchmark::State& state) {
    clockUpdate(state, true);
}

}  // namespace

BENCHMARK(BM_ClockUpdateDraw);
BENCHMARK(BM_ClockUpdateAndRepaint);
