#include "Korvid_DecodeBudget.h"

#include "Korvid_GeneralErrors.h"

#include <algorithm>
#include <limits>

namespace Korvid {

namespace {

struct OpenBudget {
    uint64_t inputSize = 0;
    uint64_t allowance = 0;
    uint64_t left = 0;
};

thread_local OpenBudget* tOpen = nullptr;
thread_local OpenBudget tBudget;

} // namespace

uint64_t DecodeBudget::allowance(uint64_t inputSize) {
    if (inputSize > std::numeric_limits<uint64_t>::max() / perByte)
        return std::numeric_limits<uint64_t>::max();
    return std::max(minimum, inputSize * perByte);
}

DecodeBudget::Scope::Scope(uint64_t inputSize) {
    if (tOpen)
        return;
    const uint64_t units = allowance(inputSize);
    tBudget = {inputSize, units, units};
    tOpen = &tBudget;
    _opened = true;
}

DecodeBudget::Scope::~Scope() {
    if (_opened)
        tOpen = nullptr;
}

namespace {

Error budgetExhausted(const OpenBudget& open, const std::string& component, const char* operation) {
    return GeneralErrors::error(component, "the work of a decode of " + std::to_string(open.inputSize) +
                                               " bytes exceeds its budget of " + std::to_string(open.allowance) +
                                               " [" + operation + "].");
}

} // namespace

void DecodeBudget::draw(uint64_t units, const std::string& component, const char* operation) {
    OpenBudget* open = tOpen;
    if (!open)
        return;
    if (units > open->left) {
        open->left = 0;
        throw budgetExhausted(*open, component, operation);
    }
    open->left -= units;
}

void DecodeBudget::check(uint64_t units, const std::string& component, const char* operation) {
    const OpenBudget* open = tOpen;
    if (open && units > open->left)
        throw budgetExhausted(*open, component, operation);
}

} // namespace Korvid
