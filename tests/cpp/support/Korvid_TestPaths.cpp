#include "Korvid_TestPaths.h"

namespace KorvidTest {

const char* fuzzFolder() {
    return KORVID_FUZZ_DIR;
}

const char* commitServerProgram() {
    return KORVID_COMMIT_SERVER;
}

}  // namespace KorvidTest
