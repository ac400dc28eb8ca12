// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemMasterVolume.h"

#include "AlsaMasterVolume.h"
#include "InMemoryMasterVolume.h"
#include "Logging.h"

namespace horatell::volume {

std::unique_ptr<MasterVolumeControl> openSystemMasterVolume(const std::string& card) {
    auto alsa = std::make_unique<AlsaMasterVolume>(card);
    if (alsa->open()) {
        return alsa;
    }
    qCDebug(horatellLog) << "no mixer on" << card.c_str()
                         << "- the volume buttons step a level kept in memory";
    return std::make_unique<InMemoryMasterVolume>();
}

}  // namespace horatell::volume
