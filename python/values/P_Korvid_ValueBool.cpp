/*
 * Builds the bool value class from the shared number macro, which gets the decoder, the parser,
 * the docstrings and two named constants in place of the set used for floating-point types.
 */
#include "P_KorvidValueNumber.h"

#include "Korvid_ValueBool.h"

P_KORVID_NUMBER_VALUE(ValueBool, Korvid::ValueBool, decodeBool, tryParseBool, "a bool",
                      "ValueBool(initial_value)\n--\n\nA value of type bool. Seamless with a Python bool.\n\nOr use "
                      "Value.create(Type.BOOL [, True|False]).",
                      "Return the value written out: true or false.",
                      "Return string parsed as a bool, or None if it does not parse.", "Return a Python bool.",
                      {"TRUE", P_KorvidConstant<&Korvid::ValueBool::True>},
                      {"FALSE", P_KorvidConstant<&Korvid::ValueBool::False>})
