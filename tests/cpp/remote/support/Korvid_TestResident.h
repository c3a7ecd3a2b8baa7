#pragma once

// The process's resident memory, now and at its peak, and its address space,
// for the tests that check a request takes no memory it was not owed.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_purge_allocator();
#endif

namespace KorvidTest {

// Hands back to the system the memory the allocator holds free, the
// sanitizer's quarantine included. Earlier tests' frees are returned by the
// allocator when it pleases; done before a measure, that return no longer
// falls inside it and makes resident memory fall while the measure runs.
inline void returnFreedMemory() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
    ::malloc_trim(0);
}

inline uint64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * uint64_t(::sysconf(_SC_PAGESIZE));
}

// The process's address space: what it mapped, touched or not, as a limit
// on it (RLIMIT_AS) counts it.
inline uint64_t addressSpaceBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0;
    statm >> size;
    return size * uint64_t(::sysconf(_SC_PAGESIZE));
}

// The most the process held resident since the last reset of the peak.
inline uint64_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// How far above the start resident memory went while `run` ran: the peak
// is reset first, so what was freed before still counts.
inline int64_t peakGrowth(const std::function<void()>& run) {
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const uint64_t before = residentBytes();
    run();
    return int64_t(peakResidentBytes()) - int64_t(before);
}

} // namespace KorvidTest
