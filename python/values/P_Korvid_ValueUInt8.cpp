/*
 * Instantiates the shared integer value macro for uint8, with its decoder and parser.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueUInt8.h"

P_KORVID_INTEGER_VALUE(ValueUInt8, Korvid::ValueUInt8, decodeUInt8, tryParseUInt8, "uint8", "an uint8", "UINT8", "\nparse.")
