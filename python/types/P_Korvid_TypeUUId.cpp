#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeUUId.h"

P_KORVID_PRIMITIVE_TYPE(TypeUUId, "uuid", "UUID", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
