/*
 * Defines the Python hasher class for SHA256 through the shared macro.
 */
#include "P_KorvidHashers.h"

#include "Korvid_HashSHA256.h"

P_KORVID_HASHER(HashSHA256, "SHA256")
