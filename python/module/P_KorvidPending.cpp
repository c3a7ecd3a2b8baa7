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
PyTypeObject* P_Korvid_Value_TypeObject = nullptr;
PyTypeObject* P_Korvid_ValueOpcode_TypeObject = nullptr;
PyTypeObject* P_Korvid_AttachmentGetting_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLType_TypeObject = nullptr;
PyTypeObject* P_Korvid_KTLLiteral_TypeObject = nullptr;

#define P_KORVID_DEFINE_PENDING(Name) PyTypeObject* P_Korvid_##Name##_TypeObject = nullptr;
#define P_KORVID_PENDING_VALUE_KINDS(X)                                                            \
    X(ValueVoid) X(ValueBool) X(ValueUInt8) X(ValueUInt16) X(ValueUInt32) X(ValueUInt64) \
    X(ValueInt8) X(ValueInt16) X(ValueInt32) X(ValueInt64) X(ValueFloat) X(ValueDouble) \
    X(ValueBlobId) X(ValueCommitId) X(ValueUUId) X(ValueString) X(ValueBlob) X(ValueEnumeration) \
    X(ValueVec) X(ValueMat) X(ValueTuple) X(ValueOptional) X(ValueXArray) X(ValueAny) X(ValueVariant) \
    X(ValueKey) X(ValueStructure)
P_KORVID_PENDING_VALUE_KINDS(P_KORVID_DEFINE_PENDING)
P_KORVID_DEFINE_PENDING(TypeVec)
P_KORVID_DEFINE_PENDING(TypeTuple)
P_KORVID_DEFINE_PENDING(TypeVector)
P_KORVID_DEFINE_PENDING(TypeXArray)
P_KORVID_DEFINE_PENDING(TypeVariant)
P_KORVID_DEFINE_PENDING(TypeStructure)
