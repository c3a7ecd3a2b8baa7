#pragma once

// Where the checkout and the build put what some tests read or run. These
// paths differ from clone to clone, so they are compiled into one small
// source of their own: the batches of the tests that use them stay the same
// in every clone, and the compiler cache shares them.

namespace KorvidTest {

// The fuzz targets' folder of the checkout (tests/fuzz: corpus, repro).
const char* fuzzFolder();

// The commit database server program the build made for the tests.
const char* commitServerProgram();

// The modules with thread-local data the build made for the tests (see
// tests/programs/korvid_thread_locals.cpp): the library of a value, an
// aligned block and zeros; the one no process has room for; 32 MiB; a value
// alone, in two libraries; the modules that reach that value by the
// initial-exec model, in the first of the two and in the second.
const char* threadLocalsModule();
const char* unmappableThreadLocalsModule();
const char* largeThreadLocalsModule();
const char* sharedThreadLocalsModule();
const char* neededThreadLocalsModule();
const char* initialExecModule();
const char* ownInitialExecModule();

// korvid's client thread in a module of its own (see
// tests/programs/korvid_client_threads.cpp), which needs the first library
// above (or the one no process has room for) and the second of the value
// alone.
const char* clientThreadsPlugin();
const char* unmappableClientThreadsPlugin();

// A library of a program's own that links korvid, with 64 KiB of thread-local
// data of its own and with 64 bytes, and the C host that loads such
// libraries with dlopen and links no korvid (see
// tests/programs/korvid_tls_host.c).
const char* largeTlsModule();
const char* smallTlsModule();
const char* tlsHostProgram();

}  // namespace KorvidTest
