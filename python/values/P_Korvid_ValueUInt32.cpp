/*
 * Instantiates the shared integer value macro for uint32, with its decoder and parser.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueUInt32.h"

P_KORVID_INTEGER_VALUE(ValueUInt32, Korvid::ValueUInt32, decodeUInt32, tryParseUInt32, "uint32", "an uint32", "UINT32", "\nparse.")
