#include "Korvid_TestPaths.h"

namespace KorvidTest {

const char* fuzzFolder() {
    return KORVID_FUZZ_DIR;
}

const char* commitServerProgram() {
    return KORVID_COMMIT_SERVER;
}

const char* threadLocalsModule() {
    return KORVID_THREAD_LOCALS;
}

const char* unmappableThreadLocalsModule() {
    return KORVID_THREAD_LOCALS_UNMAPPABLE;
}

}  // namespace KorvidTest
