/*
 * Instantiates the shared primitive-type macro for uuid, with its own type_name docstring.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeUUId.h"

P_KORVID_PRIMITIVE_TYPE(TypeUUId, "uuid", "UUID", sizeof(PyObject), false,
                        "type_name($self)\n--\n\nReturn A TypeName.")
