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
// tests/programs/korvid_thread_locals.cpp), and the one no process has room for.
const char* threadLocalsModule();
const char* unmappableThreadLocalsModule();

}  // namespace KorvidTest
