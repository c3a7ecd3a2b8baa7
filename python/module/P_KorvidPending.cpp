// Stored type objects of binding files not written yet. Binding code already
// names these classes (arguments it requires, results it wraps); each stays
// empty until its own file defines and registers it, and the definition here
// then goes.

#include "P_KorvidFamilies.h"

PyTypeObject* P_Korvid_NameSpace_TypeObject = nullptr;
PyTypeObject* P_Korvid_DefinitionsConst_TypeObject = nullptr;
PyTypeObject* P_Korvid_SharedMemory_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLType_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLLiteral_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLLiteralList_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLLiteralValue_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLDefinitions_TypeObject = nullptr;

#define P_KORVID_DEFINE_PENDING(Name) PyTypeObject* P_Korvid_##Name##_TypeObject = nullptr;

P_KORVID_KTL_TYPE_KINDS(P_KORVID_DEFINE_PENDING)
