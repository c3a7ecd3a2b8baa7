/*
 * Registers any_concept as a primitive type whose instances carry no fields.
 */
#include "P_KorvidPrimitiveType.h"

#include "Korvid_TypeAnyConcept.h"

P_KORVID_PRIMITIVE_TYPE(TypeAnyConcept, "any_concept", "ANY_CONCEPT", sizeof(PyObject), false,
                        P_KORVID_TYPE_NAME_DOC)
