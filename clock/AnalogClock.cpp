#include "AnalogClock.h"

#include "Colour.h"
#include "SteppedTime.h"

namespace analog {

namespace {

constexpr int Erase = 0;
constexpr int HubColour = 4;
constexpr int SecondColour = 13;
constexpr int MinuteColour = 10;
constexpr int HourColour = 3;
constexpr std::array<Offset, 1> SecondOffsets{{{0, 0}}};

}  // namespace

AnalogClock::AnalogClock(const toolkit::TimeOfDay& timeOfDay, toolkit::Canvas& face)
    : timeOfDay_(timeOfDay), face_(face) {}

void AnalogClock::setUpGeometry() {
    state_.PreviousTimeText = "00:00:00";
    state_.CurrentTimeText = "00:00:00";
    state_.DialAspect = 2;
    state_.DialRadiusX = 100;
    state_.DialRadiusY = state_.DialRadiusX / state_.DialAspect;
    state_.CentreX = 185;
    state_.CentreY = 213;
    state_.HourRadiusX = 0.5 * state_.DialRadiusX;
    state_.HourRadiusY = 0.5 * state_.DialRadiusY;
    state_.MinuteRadiusX = 0.8 * state_.DialRadiusX;
    state_.MinuteRadiusY = 0.8 * state_.DialRadiusY;
    state_.SecondRadiusX = 0.9 * state_.DialRadiusX;
    state_.SecondRadiusY = 0.9 * state_.DialRadiusY;
    state_.GeometryReady = true;
}

void AnalogClock::tick() {
    if (!state_.GeometryReady) {
        setUpGeometry();
    }
    state_.CurrentTimeText = timeOfDay_.timeText();
    if (state_.CurrentTimeText != state_.PreviousTimeText) {
        UpdateClock();
        state_.PreviousTimeText = state_.CurrentTimeText;
    }
}

void AnalogClock::computeTip(double angle, double rx, double ry) {
    const Point16 tip = handTip(angle, rx, ry, state_.CentreX, state_.CentreY);
    state_.TipX = tip.x;
    state_.TipY = tip.y;
}

template <std::size_t N>
void AnalogClock::drawFan(const std::array<Offset, N>& offsets, toolkit::Rgb colour) {
    const int cx = static_cast<int>(state_.CentreX);
    const int cy = static_cast<int>(state_.CentreY);
    for (const Offset& offset : offsets) {
        face_.line(cx + offset.dx, cy + offset.dy, state_.TipX, state_.TipY, colour);
    }
}

void AnalogClock::UpdateClock() {
    const SteppedTime current = steppedTimeOf(state_.CurrentTimeText);
    const SteppedTime previous = steppedTimeOf(state_.PreviousTimeText);
    state_.HourValue = current.hour;
    state_.MinuteValue = current.minute;
    state_.SecondValue = current.second;

    const double perHour = FullTurn / 12;
    const double perMinute = FullTurn / 60;
    const toolkit::Rgb black = toolkit::colourNumber(Erase);

    // All erasing comes before all drawing, so whatever an erase line blackens is
    // drawn again below.
    if (state_.HourValue != previous.hour) {
        computeTip(previous.hour * perHour, state_.HourRadiusX, state_.HourRadiusY);
        drawFan(HourEraseOffsets, black);
    }
    if (state_.MinuteValue != previous.minute) {
        computeTip(previous.minute * perMinute, state_.MinuteRadiusX, state_.MinuteRadiusY);
        drawFan(MinuteEraseOffsets, black);
    }
    computeTip(previous.second * perMinute, state_.SecondRadiusX, state_.SecondRadiusY);
    drawFan(SecondOffsets, black);

    computeTip(state_.SecondValue * perMinute, state_.SecondRadiusX, state_.SecondRadiusY);
    face_.circle(static_cast<int>(state_.CentreX), static_cast<int>(state_.CentreY),
                 5 * (state_.DialRadiusX / 180), toolkit::colourNumber(HubColour));
    drawFan(SecondOffsets, toolkit::colourNumber(SecondColour));

    computeTip(state_.MinuteValue * perMinute, state_.MinuteRadiusX, state_.MinuteRadiusY);
    drawFan(MinuteDrawOffsets, toolkit::colourNumber(MinuteColour));

    computeTip(state_.HourValue * perHour, state_.HourRadiusX, state_.HourRadiusY);
    drawFan(HourDrawOffsets, toolkit::colourNumber(HourColour));
}

}  // namespace analog
