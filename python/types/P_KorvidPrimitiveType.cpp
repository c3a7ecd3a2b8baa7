/*
 * Allocates payload-less type objects through tp_alloc, passing on null if that fails.
 */
#include "P_KorvidPrimitiveType.h"

PyObject* P_KorvidPrimitiveNew(PyTypeObject* type, PyObject*, PyObject*) { return type->tp_alloc(type, 0); }
