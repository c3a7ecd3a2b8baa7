#pragma once

#include "Korvid_DecodeBudget.h"

#include <cstdint>

namespace KorvidTest {

// A decode opened with a memory limit (a packet's) builds at most `limit`
// bytes while it lives, on every thread.
class MemoryLimitScope {
public:
    explicit MemoryLimitScope(uint64_t limit) { Korvid::DecodeBudget::setMemoryLimitForTesting(limit); }
    ~MemoryLimitScope() { Korvid::DecodeBudget::setMemoryLimitForTesting(0); }
    MemoryLimitScope(const MemoryLimitScope&) = delete;
    MemoryLimitScope& operator=(const MemoryLimitScope&) = delete;
};

} // namespace KorvidTest
