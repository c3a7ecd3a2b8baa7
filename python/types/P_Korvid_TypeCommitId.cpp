/*
 * Registers commit_id as a primitive type with header-sized instances.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeCommitId.h"

P_KORVID_PRIMITIVE_TYPE(TypeCommitId, "commit_id", "COMMIT_ID", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
