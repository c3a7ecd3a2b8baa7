/*
 * Defines the Python hasher class for SHA1 through the shared macro.
 */
#include "P_KorvidHashers.h"

#include "Korvid_HashSHA1.h"

P_KORVID_HASHER(HashSHA1, "SHA1")
