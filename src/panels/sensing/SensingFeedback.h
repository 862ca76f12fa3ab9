#pragma once

#include "SensingConfig.h"

#include <string>

namespace Sensing {

// A stored waveform that a button event plays.
struct Feedback {
    Event event = Press;
    std::string hfemClientId;
    std::string feedbackName;
};

} // namespace Sensing
