/*
 * Builds the double value class from the shared number macro, with its own decoder and parser.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueDouble.h"

// The constants come from a macro shared with the float class, so a change there affects both. The
// decoder handles constructor input, while the parser backs try_parse and reports failure as None.
P_KORVID_NUMBER_VALUE(ValueDouble, Korvid::ValueDouble, decodeDouble, tryParseDouble, "a double",
                      "ValueDouble(initial_value=None)\n--\n\nA value of type double. Seamless with a Python "
                      "float.\n\nNaN is a single data-model value here, not the IEEE 754 artefact: NaN\nequals NaN, "
                      "hashes deterministically, and sits at one end of the total\norder, below -inf. That is what "
                      "lets a NaN be found in a set,\ndeduplicated as a map key, and seen by a diff. Arithmetic stays "
                      "IEEE 754\n\u2014 read the float back with encoded(). ValueDouble.NAN, .INF and .NEG_INF\nname "
                      "the three. Or use Value.create(Type.DOUBLE [, initial_value]).",
                      "Return the value written out: the number, in decimal.",
                      "Return string parsed as a double, or None if it does not\nparse.", "Return a Python float.",
                      P_KORVID_REAL_CONSTANTS(Korvid::ValueDouble))
