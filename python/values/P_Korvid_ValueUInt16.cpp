/*
 * Instantiates the shared integer value macro for uint16, with its decoder and parser.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueUInt16.h"

P_KORVID_INTEGER_VALUE(ValueUInt16, Korvid::ValueUInt16, decodeUInt16, tryParseUInt16, "uint16", "an uint16", "UINT16", "\nparse.")
