/*
 * Builds the int16 value class from the shared integer macro.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueInt16.h"

P_KORVID_INTEGER_VALUE(ValueInt16, Korvid::ValueInt16, decodeInt16, tryParseInt16, "int16", "an int16", "INT16", "\nparse.")
