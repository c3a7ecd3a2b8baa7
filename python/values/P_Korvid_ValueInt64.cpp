/*
 * Defines the int64 Python value through the shared integer macro.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueInt64.h"

P_KORVID_INTEGER_VALUE(ValueInt64, Korvid::ValueInt64, decodeInt64, tryParseInt64, "int64", "an int64", "INT64", "\nparse.")
