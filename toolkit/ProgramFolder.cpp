#include "ProgramFolder.h"

namespace horatell::toolkit {

std::string withOneTrailingSeparator(const std::string& folder, char separator) {
    std::string result = folder + separator;
    if (result.size() >= 2 && result[result.size() - 2] == separator) {
        result.pop_back();
    }
    return result;
}

}  // namespace horatell::toolkit
