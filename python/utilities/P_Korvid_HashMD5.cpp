/*
 * Defines the Python hasher class for MD5 through the shared macro.
 */
#include "P_KorvidHashers.h"

#include "Korvid_HashMD5.h"

P_KORVID_HASHER(HashMD5, "MD5")
