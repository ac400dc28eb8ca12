#pragma once

#include "EventPump.h"

namespace toolkit {

class QtEventPump : public EventPump {
public:
    void pumpOnce() override;
};

}  // namespace toolkit
