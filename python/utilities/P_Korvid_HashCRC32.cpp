/*
 * Defines the Python hasher class for CRC32 through the shared macro.
 */
#include "P_KorvidHashers.h"

#include "Korvid_HashCRC32.h"

P_KORVID_HASHER(HashCRC32, "CRC32")
