#pragma once

#include "Korvid_SQLite.h"
#include "Korvid_TestHookScope.h"

namespace KorvidTest {

// The blob table lays new blobs over rows of the bytes given while it lives
// (0: the default).
using ChunkSizeScope = HookScope<&Korvid::SQLite::setBlobChunkSizeForTesting>;

} // namespace KorvidTest
