#pragma once

#include <cstdint>

namespace KorvidTest {

// Sets one of the runtime's test hooks (`Set`, such as
// SQLite::setBlobChunkSizeForTesting) while it lives, and restores its
// default (0) after.
template <void (*Set)(uint64_t)>
class HookScope {
public:
    explicit HookScope(uint64_t value) { Set(value); }
    ~HookScope() { Set(0); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
};

} // namespace KorvidTest
