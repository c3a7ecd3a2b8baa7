#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeBlob.h"

// representation also takes the name space as its one positional argument.
P_KORVID_PRIMITIVE_TYPE(TypeBlob, "blob", "BLOB", sizeof(PyObject), true,
                        P_KORVID_TYPE_NAME_DOC)
