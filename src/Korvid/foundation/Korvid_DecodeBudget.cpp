/*
 * Keeps two counters for the decode open on the current thread, one of work units and one of bytes
 * built, and throws once a reader asks for more than is left. The outermost Scope fills both and
 * publishes them through a thread-local pointer. Drawing, checking and building go through that
 * pointer and do nothing while it is null. Work done on another thread is therefore not charged to
 * this decode.
 */
#include "Korvid_DecodeBudget.h"

#include "Korvid_GeneralErrors.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace Korvid {

namespace {

struct OpenBudget {
    uint64_t inputSize = 0;
    uint64_t allowance = 0;
    uint64_t left = 0;
    uint64_t memoryLimit = 0;
    uint64_t memoryLeft = 0;
};

// Null while no decode is open on this thread; otherwise it points at this thread's tBudget, so
// opening a Scope allocates nothing.
thread_local OpenBudget* tOpen = nullptr;
thread_local OpenBudget tBudget;

std::atomic<uint64_t> gTestMemoryLimit{0};
std::atomic<uint64_t> gElementShare{0};

} // namespace

uint64_t DecodeBudget::allowance(uint64_t inputSize) {
    // Dividing first keeps the product from wrapping, which would give a huge input a tiny budget.
    // An input of 10,000 bytes gets 20,000 units, one of 100 bytes the minimum of 16,384.
    if (inputSize > std::numeric_limits<uint64_t>::max() / perByte)
        return std::numeric_limits<uint64_t>::max();
    return std::max(minimum, inputSize * perByte);
}

uint64_t DecodeBudget::memoryLimit(uint64_t inputSize, uint64_t cap) {
    const uint64_t relative = inputSize > std::numeric_limits<uint64_t>::max() / builtPerByte
                                  ? std::numeric_limits<uint64_t>::max()
                                  : inputSize * builtPerByte;
    // The cap is applied last and so beats even the floor: 1,000 bytes of input under a cap of 1
    // MiB may build 1 MiB, not 16.
    return std::min(cap, std::max(builtMinimum, relative));
}

DecodeBudget::Scope::Scope(uint64_t inputSize, uint64_t cap) {
    // A nested Scope leaves _opened false: its size and cap are ignored, and its destructor does
    // not close the caller's budget.
    if (tOpen)
        return;
    const uint64_t units = allowance(inputSize);
    uint64_t memoryLimit = unlimited;
    if (cap != unlimited) {
        const uint64_t testLimit = gTestMemoryLimit.load(std::memory_order_relaxed);
        memoryLimit = DecodeBudget::memoryLimit(inputSize, testLimit != 0 ? std::min(cap, testLimit) : cap);
    }
    tBudget = {inputSize, units, units, memoryLimit, memoryLimit};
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

Error memoryExceeded(const OpenBudget& open, const std::string& component, const char* operation) {
    return GeneralErrors::error(component, "the memory a decode of " + std::to_string(open.inputSize) +
                                               " bytes builds exceeds its limit of " +
                                               std::to_string(open.memoryLimit) + " bytes [" + operation + "].");
}

// Takes `amount` from what is `left`; past it, leaves nothing and throws
// what `refusal` makes.
template <class Refusal>
void take(uint64_t& left, uint64_t amount, const Refusal& refusal) {
    if (amount > left) {
        // Emptying the counter makes the refusal last: a reader that catches the error and goes on
        // fails again at its next nonzero request.
        left = 0;
        throw refusal();
    }
    left -= amount;
}

} // namespace

void DecodeBudget::draw(uint64_t units, const std::string& component, const char* operation) {
    if (OpenBudget* open = tOpen)
        take(open->left, units, [&] { return budgetExhausted(*open, component, operation); });
}

void DecodeBudget::check(uint64_t units, const std::string& component, const char* operation) {
    const OpenBudget* open = tOpen;
    if (open && units > open->left)
        throw budgetExhausted(*open, component, operation);
}

void DecodeBudget::build(uint64_t bytes, const std::string& component, const char* operation) {
    if (OpenBudget* open = tOpen)
        take(open->memoryLeft, bytes, [&] { return memoryExceeded(*open, component, operation); });
}

void DecodeBudget::setElementShare(uint64_t bytes) { gElementShare.store(bytes, std::memory_order_relaxed); }

uint64_t DecodeBudget::elementShare() { return gElementShare.load(std::memory_order_relaxed); }

void DecodeBudget::setMemoryLimitForTesting(uint64_t limit) {
    gTestMemoryLimit.store(limit, std::memory_order_relaxed);
}

} // namespace Korvid
