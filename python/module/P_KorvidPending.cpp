// Stored type objects of binding files not written yet. Binding code already
// names these classes (arguments it requires, results it wraps); each stays
// empty until its own file defines and registers it, and the definition here
// then goes.

#include "P_KorvidFamilies.h"

PyTypeObject* P_Korvid_NameSpace_TypeObject = nullptr;
PyTypeObject* P_Korvid_DefinitionsConst_TypeObject = nullptr;
PyTypeObject* P_Korvid_Hashing_TypeObject = nullptr;
PyTypeObject* P_Korvid_StreamCodecInstancing_TypeObject = nullptr;
PyTypeObject* P_Korvid_StreamReading_TypeObject = nullptr;
PyTypeObject* P_Korvid_StreamWriting_TypeObject = nullptr;
PyTypeObject* P_Korvid_StreamSizing_TypeObject = nullptr;
PyTypeObject* P_Korvid_Path_TypeObject = nullptr;
PyTypeObject* P_Korvid_ValueProgram_TypeObject = nullptr;
PyTypeObject* P_Korvid_ValueOpcode_TypeObject = nullptr;
PyTypeObject* P_Korvid_AttachmentGetting_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLType_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLLiteral_TypeObject = nullptr;
PyTypeObject* P_Korvid_BlobLayout_TypeObject = nullptr;
