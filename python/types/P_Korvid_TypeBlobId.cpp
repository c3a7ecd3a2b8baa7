/*
 * Registers blob_id as a primitive type, its objects just a header.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeBlobId.h"

P_KORVID_PRIMITIVE_TYPE(TypeBlobId, "blob_id", "BLOB_ID", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
