// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AnalogClock.h"

#include "Colour.h"
#include "SteppedTime.h"

namespace horatell::clock {

namespace {

// Colour numbers passed to toolkit::colourNumber, and Erase gives the black that hands are erased
// in.
constexpr int Erase = 0;
constexpr int HubColour = 4;
constexpr int SecondColour = 13;
constexpr int MinuteColour = 10;
constexpr int HourColour = 3;
// The second hand is a single line starting from the centre itself.
constexpr std::array<Offset, 1> SecondOffsets{{{0, 0}}};

}  // namespace

// Only references are kept, so the time source and the face must outlive the clock; geometry waits
// for the first tick.
AnalogClock::AnalogClock(const toolkit::TimeOfDay& timeOfDay, toolkit::Canvas& face)
    : timeOfDay_(timeOfDay), face_(face) {}

// The dial is an ellipse twice as wide as tall, 100 by 50, centred at (185, 213); hands reach 0.5,
// 0.8 and 0.9 of it, so the minute hand reaches 80 by 40.
void AnalogClock::setUpGeometry() {
    state_.previous = {};
    state_.current = {};
    state_.dialAspect = 2;
    state_.dialRadiusX = 100;
    state_.dialRadiusY = state_.dialRadiusX / state_.dialAspect;
    state_.centreX = 185;
    state_.centreY = 213;
    state_.hourRadiusX = 0.5 * state_.dialRadiusX;
    state_.hourRadiusY = 0.5 * state_.dialRadiusY;
    state_.minuteRadiusX = 0.8 * state_.dialRadiusX;
    state_.minuteRadiusY = 0.8 * state_.dialRadiusY;
    state_.secondRadiusX = 0.9 * state_.dialRadiusX;
    state_.secondRadiusY = 0.9 * state_.dialRadiusY;
    state_.geometryReady = true;
}

void AnalogClock::tick() {
    if (!state_.geometryReady) {
        setUpGeometry();
    }
    state_.current = timeOfDay_.now();
    // Previous is set only after drawing, so the erase always uses the time whose hands are on the
    // face.
    if (state_.current != state_.previous) {
        redrawHands();
        state_.previous = state_.current;
    }
}

// The tip is kept in the state for drawFan to read, so each computeTip must come before its
// drawFan.
void AnalogClock::computeTip(double angle, double rx, double ry) {
    const Point16 tip = handTip(angle, rx, ry, state_.centreX, state_.centreY);
    state_.tipX = tip.x;
    state_.tipY = tip.y;
}

// Every line of the fan runs from a point near the centre to one shared tip, so the hand narrows
// to a point.
template <std::size_t N>
void AnalogClock::drawFan(const std::array<Offset, N>& offsets, toolkit::Rgb colour) {
    const int cx = static_cast<int>(state_.centreX);
    const int cy = static_cast<int>(state_.centreY);
    for (const Offset& offset : offsets) {
        face_.line(cx + offset.dx, cy + offset.dy, state_.tipX, state_.tipY, colour);
    }
}

void AnalogClock::redrawHands() {
    const SteppedTime current = steppedTimeOf(state_.current);
    const SteppedTime previous = steppedTimeOf(state_.previous);
    state_.hourValue = current.hour;
    state_.minuteValue = current.minute;
    state_.secondValue = current.second;

    // Minutes and seconds both have 60 positions and share perMinute; for example, minute 15 is a
    // quarter turn, giving a tip at (265, 213).
    const double perHour = FullTurn / 12;
    const double perMinute = FullTurn / 60;
    const toolkit::Rgb black = toolkit::colourNumber(Erase);

    // All erasing comes before all drawing, so whatever an erase line blackens is
    // drawn again below.
    if (state_.hourValue != previous.hour) {
        computeTip(previous.hour * perHour, state_.hourRadiusX, state_.hourRadiusY);
        drawFan(HourEraseOffsets, black);
    }
    if (state_.minuteValue != previous.minute) {
        computeTip(previous.minute * perMinute, state_.minuteRadiusX, state_.minuteRadiusY);
        drawFan(MinuteEraseOffsets, black);
    }
    // The second hand is erased on every call, because redrawHands may also be called directly.
    computeTip(previous.second * perMinute, state_.secondRadiusX, state_.secondRadiusY);
    drawFan(SecondOffsets, black);

    computeTip(state_.secondValue * perMinute, state_.secondRadiusX, state_.secondRadiusY);
    // The hub radius scales with the dial: 5 × 100 / 180 is about 2.78; it is drawn after the
    // erases.
    face_.circle(static_cast<int>(state_.centreX), static_cast<int>(state_.centreY),
                 5 * (state_.dialRadiusX / 180), toolkit::colourNumber(HubColour));
    drawFan(SecondOffsets, toolkit::colourNumber(SecondColour));

    computeTip(state_.minuteValue * perMinute, state_.minuteRadiusX, state_.minuteRadiusY);
    drawFan(MinuteDrawOffsets, toolkit::colourNumber(MinuteColour));

    // The hour hand is drawn last, so it lies on top wherever the hands overlap.
    computeTip(state_.hourValue * perHour, state_.hourRadiusX, state_.hourRadiusY);
    drawFan(HourDrawOffsets, toolkit::colourNumber(HourColour));
}

}  // namespace horatell::clock
