#pragma once

#include <string>

namespace Korvid {

// Hears of a Stepper's progress: the current phase and the fraction done.
class StepperDelegate {
public:
    virtual ~StepperDelegate();

    // action is the stepper's own string; copy it to keep it.
    virtual void step(const std::string& action, float progress) = 0;
};

} // namespace Korvid
