// Counts the steps of a long operation for its delegate, and asks the thread's WaitCheck at each.
#include "Korvid_Stepper.h"

#include "Korvid_WaitCheck.h"

namespace Korvid {

namespace {
const std::string kStepperComponent = "Korvid.Stepper";
}

Stepper::Stepper(uint64_t total, std::shared_ptr<StepperDelegate> delegate)
    : _total(total), _delegate(std::move(delegate)), _action("Action"), _steps(0), _lastPercent(0) {}

std::shared_ptr<Stepper> Stepper::make(uint64_t total, std::shared_ptr<StepperDelegate> delegate) {
    return std::make_shared<Stepper>(total, std::move(delegate));
}

float Stepper::progress() const {
    if (_total == 0)
        return 0.0f;
    return static_cast<float>(_steps) / static_cast<float>(_total);
}

uint64_t Stepper::percent() const {
    if (_total == 0)
        return 0;
    float hundredths = progress() * 100.0f;
    return static_cast<uint64_t>(hundredths);
}

void Stepper::tell() {
    if (_delegate)
        _delegate->step(_action, progress());
}

void Stepper::setAction(const std::string& action) {
    _action = action;
    tell();
}

void Stepper::step() {
    // Between two items of the operation: a stop ends it here.
    WaitCheck::poll(kStepperComponent, _action);
    ++_steps;
    uint64_t current = percent();
    if (current == _lastPercent)
        return;
    _lastPercent = current;
    tell();
}

void Stepper::notify(bool force) {
    if (!force) {
        uint64_t current = percent();
        if (current == _lastPercent)
            return;
        _lastPercent = current;
    }
    tell();
}

} // namespace Korvid
