#include "Korvid_DigestDispatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Korvid::DigestDispatch {

namespace {

bool portableFromEnvironment() {
    const char* setting = std::getenv("KORVID_PORTABLE_DIGESTS");
    return setting != nullptr && setting[0] != '\0' && std::strcmp(setting, "0") != 0;
}

struct Processor {
    bool sha = false;
    bool pclmul = false;
    bool bmi = false;
    Processor() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_cpu_init();
        const bool vector = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1");
        sha = vector && __builtin_cpu_supports("sha");
        pclmul = vector && __builtin_cpu_supports("pclmul");
        bmi = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#endif
    }
};

const Processor& processor() {
    static const Processor found;
    return found;
}

std::atomic<bool>& portable() {
    static std::atomic<bool> forced(portableFromEnvironment());
    return forced;
}

} // namespace

bool shaInstructions() { return processor().sha && !portable().load(std::memory_order_relaxed); }

bool carrylessMultiply() { return processor().pclmul && !portable().load(std::memory_order_relaxed); }

bool bitManipulation() { return processor().bmi && !portable().load(std::memory_order_relaxed); }

void forcePortable(bool forced) { portable().store(forced, std::memory_order_relaxed); }

} // namespace Korvid::DigestDispatch
