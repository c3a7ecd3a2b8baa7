#pragma once

#include "Korvid_StepperDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// Counts the items of a long operation and tells its delegate when a phase
// is named and when the whole percentage changes. Each step first asks the
// thread's WaitCheck, whose stop (WaitErrors::interrupted, naming the
// action) ends the operation between two items.
class Stepper {
public:
    Stepper(uint64_t total, std::shared_ptr<StepperDelegate> delegate);

    static std::shared_ptr<Stepper> make(uint64_t total, std::shared_ptr<StepperDelegate> delegate);

    void setAction(const std::string& action);
    void step();
    void notify(bool force);

private:
    // Single precision on purpose: the notifying steps depend on it.
    float progress() const;
    uint64_t percent() const;
    void tell();

    uint64_t _total;
    std::shared_ptr<StepperDelegate> _delegate;
    std::string _action;
    uint64_t _steps;
    uint64_t _lastPercent;
};

} // namespace Korvid
