/*
 * Defines the int32 Python value through the shared integer macro.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueInt32.h"

P_KORVID_INTEGER_VALUE(ValueInt32, Korvid::ValueInt32, decodeInt32, tryParseInt32, "int32", "an int32", "INT32", "\nparse.")
