/*
 * Decides which instruction sets the digest code may use by combining two facts: what the
 * processor has, probed once on first use, and a process-wide ceiling, read from the environment
 * on first use and replaceable later. A feature query is true only when both agree. The ceiling is
 * compared by the order of the Path values, so that order carries meaning.
 */
#include "Korvid_DigestDispatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Korvid::DigestDispatch {

namespace {

struct Processor {
    bool sha = false;
    bool pclmul = false;
    bool bmi = false;
    bool avx2 = false;
    bool avx512 = false;
    Processor() {
#if defined(__x86_64__) || defined(__i386__)
        // Fills the data the support queries read, which matters if this runs while globals are
        // still being initialised.
        __builtin_cpu_init();
        const bool vector = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1");
        sha = vector && __builtin_cpu_supports("sha");
        pclmul = vector && __builtin_cpu_supports("pclmul");
        bmi = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
        avx2 = vector && bmi && __builtin_cpu_supports("avx2");
        avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#endif
    }
    bool has(Path path) const {
        switch (path) {
        case Path::portable:
            return true;
        case Path::avx2:
            // Any one of the three features is enough, so path() may report avx2 while
            // vectorSchedules() is false.
            return avx2 || bmi || pclmul;
        case Path::avx512:
            return avx512;
        case Path::sha:
            return sha;
        }
        return false;
    }
};

const Processor& processor() {
    static const Processor found;
    return found;
}

// In ascending order, because path() keeps the last entry that fits as the best.
const Path kPaths[] = {Path::portable, Path::avx2, Path::avx512, Path::sha};

Path pathFromEnvironment() {
    // Looked at first, so it wins over a path named in the other variable. An unknown name there
    // falls through to sha, which sets no ceiling.
    const char* portable = std::getenv("KORVID_PORTABLE_DIGESTS");
    if (portable != nullptr && portable[0] != '\0' && std::strcmp(portable, "0") != 0)
        return Path::portable;
    const char* named = std::getenv("KORVID_DIGEST_PATH");
    if (named != nullptr)
        for (Path path : kPaths)
            if (pathName(path) == named)
                return path;
    return Path::sha;
}

std::atomic<Path>& forced() {
    // The environment is read once, on the first query or force; later changes to it have no
    // effect.
    static std::atomic<Path> chosen(pathFromEnvironment());
    return chosen;
}

// With avx512 as the ceiling, the avx2 features are allowed and the SHA extensions are not.
bool allows(Path least) { return forced().load(std::memory_order_relaxed) >= least; }

} // namespace

bool shaInstructions() { return processor().sha && allows(Path::sha); }

bool carrylessMultiply() { return processor().pclmul && allows(Path::avx2); }

bool bitManipulation() { return processor().bmi && allows(Path::avx2); }

bool vectorSchedules() { return processor().avx2 && allows(Path::avx2); }

bool vectorLogic() { return processor().avx512 && allows(Path::avx512); }

Path path() {
    Path best = Path::portable;
    for (Path path : kPaths)
        if (path <= requestedPath() && processor().has(path))
            best = path;
    return best;
}

Path requestedPath() { return forced().load(std::memory_order_relaxed); }

std::vector<Path> supportedPaths() {
    std::vector<Path> paths;
    for (Path path : kPaths)
        if (processor().has(path))
            paths.push_back(path);
    return paths;
}

std::string pathName(Path path) {
    switch (path) {
    case Path::portable:
        return "portable";
    case Path::avx2:
        return "avx2";
    case Path::avx512:
        return "avx512";
    case Path::sha:
        return "sha";
    }
    return "portable";
}

// Applies to all threads, from their next query on.
void forcePath(Path path) { forced().store(path, std::memory_order_relaxed); }

void forcePortable(bool portable) { forcePath(portable ? Path::portable : Path::sha); }

} // namespace Korvid::DigestDispatch
