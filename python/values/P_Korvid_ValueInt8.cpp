/*
 * Defines the int8 Python value through the shared integer macro.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueInt8.h"

P_KORVID_INTEGER_VALUE(ValueInt8, Korvid::ValueInt8, decodeInt8, tryParseInt8, "int8", "an int8", "INT8", " parse.")
