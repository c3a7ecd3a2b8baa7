/*
 * Registers int64 as a primitive type with its own type_name docstring.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeInt64.h"

P_KORVID_PRIMITIVE_TYPE(TypeInt64, "int64", "INT64", sizeof(PyObject), false,
                        "type_name($self)\n--\n\nReturn A TypeName.")
