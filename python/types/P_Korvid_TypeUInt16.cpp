/*
 * Instantiates the shared primitive-type macro for uint16, with one pointer beyond PyObject's
 * size.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeUInt16.h"

P_KORVID_PRIMITIVE_TYPE(TypeUInt16, "uint16", "UINT16", sizeof(PyObject) + sizeof(void*), false,
                        P_KORVID_TYPE_NAME_DOC)
