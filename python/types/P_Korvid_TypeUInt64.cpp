/*
 * Instantiates the shared primitive-type macro for uint64, with one pointer beyond PyObject's
 * size.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeUInt64.h"

P_KORVID_PRIMITIVE_TYPE(TypeUInt64, "uint64", "UINT64", sizeof(PyObject) + sizeof(void*), false,
                        P_KORVID_TYPE_NAME_DOC)
