/*
 * Hands out paths that reach this source as KORVID_ macros, one for each function, without looking
 * at the disk. A macro left undefined stops the compilation here, so a new path needs its macro,
 * its function and its declaration in the header.
 */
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

// Asking for this path loads nothing; the lack of room shows only when a process tries to load the
// module.
const char* unmappableThreadLocalsModule() {
    return KORVID_THREAD_LOCALS_UNMAPPABLE;
}

const char* largeThreadLocalsModule() {
    return KORVID_THREAD_LOCALS_LARGE;
}

const char* sharedThreadLocalsModule() {
    return KORVID_THREAD_LOCALS_SHARED;
}

const char* neededThreadLocalsModule() {
    return KORVID_THREAD_LOCALS_NEEDED;
}

const char* initialExecModule() {
    return KORVID_THREAD_LOCALS_INITIAL_EXEC;
}

const char* ownInitialExecModule() {
    return KORVID_THREAD_LOCALS_INITIAL_EXEC_OWN;
}

const char* clientThreadsPlugin() {
    return KORVID_CLIENT_THREADS;
}

const char* unmappableClientThreadsPlugin() {
    return KORVID_CLIENT_THREADS_UNMAPPABLE;
}

const char* largeTlsModule() {
    return KORVID_TLS_MODULE_LARGE;
}

const char* smallTlsModule() {
    return KORVID_TLS_MODULE_SMALL;
}

const char* tlsHostProgram() {
    return KORVID_TLS_HOST;
}

}  // namespace KorvidTest
