#pragma once

namespace Korvid {

// The allocator of the project's SQLite library. A value of tens of
// megabytes or more (a big blob read whole, the record an UPDATE of a big
// blob row rebuilds) is mapped on its own and asks the kernel for huge
// pages: faulting in a gigabyte page by page costs seconds, which freezing
// a big reserved blob would pay twice. Smaller blocks come from malloc.
class SQLiteMemory {
public:
    static constexpr int largeBlock = 32 << 20;

    // Installs it once, before the library's first use; later calls, and a
    // library initialized already, change nothing.
    static void install();
};

} // namespace Korvid
