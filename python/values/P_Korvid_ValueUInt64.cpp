/*
 * Instantiates the shared integer value macro for uint64, with its decoder and parser.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueUInt64.h"

P_KORVID_INTEGER_VALUE(ValueUInt64, Korvid::ValueUInt64, decodeUInt64, tryParseUInt64, "uint64", "an uint64", "UINT64", "\nparse.")
