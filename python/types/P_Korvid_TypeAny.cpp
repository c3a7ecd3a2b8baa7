#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeAny.h"

// One word follows the header; nothing reads or writes it.
P_KORVID_PRIMITIVE_TYPE(TypeAny, "any", "ANY", sizeof(PyObject) + sizeof(void*), false,
                        P_KORVID_TYPE_NAME_DOC)
