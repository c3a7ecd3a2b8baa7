#pragma once

#include "Korvid_DecodeBudget.h"
#include "Korvid_TestHookScope.h"

namespace KorvidTest {

// A decode opened with a memory limit (a packet's) builds at most the bytes
// given while it lives, on every thread.
using MemoryLimitScope = HookScope<&Korvid::DecodeBudget::setMemoryLimitForTesting>;

} // namespace KorvidTest
