#include "ChimeRules.h"

#include <array>
#include <utility>

namespace sound {

int chimeStrikes(std::string_view timeText) {
    static constexpr std::array<std::pair<std::string_view, int>, 4> strikes{{
        {"00:00", 1},
        {"15:00", 2},
        {"30:00", 3},
        {"45:00", 4},
    }};
    if (timeText.size() < 5) {
        return 0;
    }
    const std::string_view minutesAndSeconds = timeText.substr(timeText.size() - 5);
    for (const auto& [text, count] : strikes) {
        if (minutesAndSeconds == text) {
            return count;
        }
    }
    return 0;
}

}  // namespace sound
