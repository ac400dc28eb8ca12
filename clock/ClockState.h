#pragma once

#include <cstdint>
#include <string>

namespace analog {

// The analog clock's state: its geometry (fixed from the first tick on), the two time
// texts whose hands are compared, and the stepped values of the current text.
struct ClockState {
    bool GeometryReady = false;
    std::string CurrentTimeText;
    std::string PreviousTimeText;  // the text whose hands are on the face
    double CentreX = 0;
    double CentreY = 0;
    double DialRadiusX = 0;
    double DialAspect = 0;
    double DialRadiusY = 0;
    double HourRadiusX = 0, HourRadiusY = 0;
    double MinuteRadiusX = 0, MinuteRadiusY = 0;
    double SecondRadiusX = 0, SecondRadiusY = 0;
    double HourValue = 0;
    double MinuteValue = 0;
    double SecondValue = 0;
    std::int16_t TipX = 0;
    std::int16_t TipY = 0;
};

}  // namespace analog
