// The libFuzzer entry of one target, chosen when compiled (KORVID_FUZZ_TARGET).
#include "Korvid_FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const KorvidFuzz::Target* target = [] {
        const auto* found = KorvidFuzz::find(KORVID_FUZZ_TARGET);
        if (!found) {
            std::fprintf(stderr, "no fuzz target %s\n", KORVID_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    target->run(data, size);
    return 0;
}
