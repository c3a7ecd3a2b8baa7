/*
 * Builds one Error and reads back its fifth argument, the code.
 */
#include "Korvid_Error.h"

#include <gtest/gtest.h>

TEST(Error, Placeholder) { EXPECT_EQ(Korvid::Error("h", "p", "c", "d", 1, "m").code(), 1); }
