#include "SystemMasterVolume.h"

#include "AlsaMasterVolume.h"
#include "InMemoryMasterVolume.h"

namespace volume {

std::unique_ptr<MasterVolumeControl> openSystemMasterVolume(const std::string& card) {
    auto alsa = std::make_unique<AlsaMasterVolume>(card);
    if (alsa->open()) {
        return alsa;
    }
    return std::make_unique<InMemoryMasterVolume>();
}

}  // namespace volume
