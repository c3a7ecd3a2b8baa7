/*
 * Builds the float value class from the shared number macro, with its own decoder and parser.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueFloat.h"

// Python has no single-precision float, so the value read back is a Python float holding the
// rounded number: 0.1 comes back as about 0.10000000149.
P_KORVID_NUMBER_VALUE(ValueFloat, Korvid::ValueFloat, decodeFloat, tryParseFloat, "a float",
                      "ValueFloat(initial_value=None)\n--\n\nA value of type float. Seamless with a Python "
                      "float.\n\nNaN is a single data-model value here, not the IEEE 754 artefact: NaN\nequals NaN, "
                      "hashes deterministically, and sits at one end of the total\norder, below -inf. Arithmetic "
                      "stays IEEE 754 \u2014 read the float back with\nencoded(). ValueFloat.NAN, .INF and .NEG_INF "
                      "name the three. Or use\nValue.create(Type.FLOAT [, initial_value]).",
                      "Return the value written out: the number, in decimal.",
                      "Return string parsed as a float, or None if it does not parse.", "Return a Python float.",
                      P_KORVID_REAL_CONSTANTS(Korvid::ValueFloat))
