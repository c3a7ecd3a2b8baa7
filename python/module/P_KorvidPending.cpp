// Stored type objects of binding files not written yet. Binding code already
// names these classes (arguments it requires, results it wraps); each stays
// empty until its own file defines and registers it, and the definition here
// then goes.

#include "P_KorvidFamilies.h"

PyTypeObject* P_Korvid_Hashing_TypeObject = nullptr;
PyTypeObject* P_Korvid_SharedMemory_TypeObject = nullptr;
PyTypeObject* P_Korvid_AttachmentGetting_TypeObject = nullptr;
PyTypeObject* P_Korvid_BlobLayout_TypeObject = nullptr;
PyTypeObject* P_Korvid_Logging_TypeObject = nullptr;
PyTypeObject* P_Korvid_AttachmentGettingFunction_TypeObject = nullptr;
PyTypeObject* P_Korvid_AttachmentMutatingFunction_TypeObject = nullptr;
PyTypeObject* P_Korvid_Attachment_TypeObject = nullptr;
PyTypeObject* P_Korvid_FunctionPrototype_TypeObject = nullptr;
PyTypeObject* P_Korvid_FunctionPool_TypeObject = nullptr;
PyTypeObject* P_Korvid_AttachmentFunctionPool_TypeObject = nullptr;
