#pragma once
// The family functions of the binding files built so far, for the module
// initialisation and the wrap helpers.

#include "P_Korvid.h"

#include <memory>
#include <vector>

namespace Korvid {
class Error;
class TypeClub;
class TypeConcept;
class TypeEnumeration;
class TypeEnumerationCase;
class TypeEnumerationDescriptor;
class TypeKey;
class TypeMap;
class TypeMat;
class NameSpace;
class TypeName;
class TypeOptional;
class TypeSet;
class TypeStructure;
class TypeStructureDescriptor;
class TypeStructureField;
class TypeTuple;
class TypeVariant;
class TypeVec;
class TypeVector;
class TypeXArray;
} // namespace Korvid
class PKorvidLoggerPrint;

#define P_KORVID_DECLARE_COMMON(Name)                                                              \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);                                                 \
    void P_Korvid_##Name##_Dealloc(PyObject* self);
#define P_KORVID_DECLARE_BARE(Name)                                                                \
    P_KORVID_DECLARE_COMMON(Name)                                                                  \
    PyObject* P_Korvid_##Name##_New();
#define P_KORVID_DECLARE_SHARED(Name)                                                              \
    P_KORVID_DECLARE_COMMON(Name)                                                                  \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Name>&& pointer);
#define P_KORVID_DECLARE_HELD(Name)                                                                \
    P_KORVID_DECLARE_COMMON(Name)                                                                  \
    PyObject* P_Korvid_##Name##_New(const Korvid::Name& value);

bool P_Korvid_Type_Register(PyObject* module);
int P_Korvid_Type_Check(PyObject* object);
void P_Korvid_Type_Dealloc(PyObject* self);
void P_Korvid_Type_AddConstants();
void P_Korvid_Type_Seal();

// The parameterless type kinds, in type-code order.
#define P_KORVID_PRIMITIVE_KINDS(X)                                                                \
    X(TypeVoid) X(TypeBool) X(TypeUInt8) X(TypeUInt16) X(TypeUInt32) X(TypeUInt64) X(TypeInt8)     \
    X(TypeInt16) X(TypeInt32) X(TypeInt64) X(TypeFloat) X(TypeDouble) X(TypeBlobId)                \
    X(TypeCommitId) X(TypeUUId) X(TypeString) X(TypeBlob) X(TypeAny) X(TypeAnyConcept)
P_KORVID_PRIMITIVE_KINDS(P_KORVID_DECLARE_BARE)

P_KORVID_DECLARE_SHARED(TypeVec)
P_KORVID_DECLARE_SHARED(TypeMat)
P_KORVID_DECLARE_SHARED(TypeTuple)
P_KORVID_DECLARE_SHARED(TypeOptional)
P_KORVID_DECLARE_SHARED(TypeVector)
P_KORVID_DECLARE_SHARED(TypeSet)
P_KORVID_DECLARE_SHARED(TypeMap)
P_KORVID_DECLARE_SHARED(TypeXArray)
P_KORVID_DECLARE_SHARED(TypeVariant)
P_KORVID_DECLARE_SHARED(TypeEnumerationCase)
P_KORVID_DECLARE_SHARED(TypeEnumerationDescriptor)
P_KORVID_DECLARE_SHARED(TypeEnumeration)
P_KORVID_DECLARE_SHARED(TypeStructureField)
P_KORVID_DECLARE_SHARED(TypeStructureDescriptor)
P_KORVID_DECLARE_SHARED(TypeStructure)
P_KORVID_DECLARE_SHARED(TypeKey)
P_KORVID_DECLARE_SHARED(TypeConcept)
P_KORVID_DECLARE_SHARED(TypeClub)
P_KORVID_DECLARE_HELD(TypeName)
P_KORVID_DECLARE_HELD(NameSpace)
P_KORVID_DECLARE_HELD(Error)

P_KORVID_DECLARE_COMMON(LoggerPrint)
PyObject* P_Korvid_LoggerPrint_New(std::shared_ptr<PKorvidLoggerPrint>&& pointer);

bool P_Korvid_KorvidError_Register(PyObject* module);

// The value classes, in the order unwrapValue tries them (code order, key
// before enum and struct).
#define P_KORVID_VALUE_KINDS(X)                                                                    \
    X(ValueVoid) X(ValueBool) X(ValueUInt8) X(ValueUInt16) X(ValueUInt32) X(ValueUInt64) \
    X(ValueInt8) X(ValueInt16) X(ValueInt32) X(ValueInt64) X(ValueFloat) X(ValueDouble) \
    X(ValueBlobId) X(ValueCommitId) X(ValueUUId) X(ValueString) X(ValueBlob) X(ValueVec) \
    X(ValueMat) X(ValueTuple) X(ValueOptional) X(ValueVector) X(ValueSet) X(ValueMap) \
    X(ValueXArray) X(ValueAny) X(ValueVariant) X(ValueKey) X(ValueEnumeration) X(ValueStructure)
// Every value class holds a shared Korvid::Value; its _New takes it moved in.
namespace Korvid {
class Value;
}
#define P_KORVID_DECLARE_VALUE(Name)                                                               \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);                                                 \
    void P_Korvid_##Name##_Dealloc(PyObject* self);                                                \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Value>&& pointer);
P_KORVID_VALUE_KINDS(P_KORVID_DECLARE_VALUE)
bool P_Korvid_Value_Register(PyObject* module);
int P_Korvid_Value_Check(PyObject* object);
void P_Korvid_Value_Seal();
// The opcode classes in the order unwrapOpcode tries them, and the KTL type
// classes in the order wrapKTLType tries theirs.
#define P_KORVID_OPCODE_KINDS(X)                                                                   \
    X(ValueOpcodeDocumentSet) X(ValueOpcodeDocumentUpdate) X(ValueOpcodeSetUnion)                  \
    X(ValueOpcodeSetSubtract) X(ValueOpcodeMapUnion) X(ValueOpcodeMapSubtract) X(ValueOpcodeMapUpdate) \
    X(ValueOpcodeXArrayInsert) X(ValueOpcodeXArrayRemove) X(ValueOpcodeXArrayUpdate)
#define P_KORVID_KTL_TYPE_KINDS(X)                                                                 \
    X(KTLTypeKey) X(KTLTypeVec) X(KTLTypeMat) X(KTLTypeTuple) X(KTLTypeOptional) X(KTLTypeVector)  \
    X(KTLTypeSet) X(KTLTypeMap) X(KTLTypeXArray) X(KTLTypeVariant) X(KTLTypeReference)

// A list of new korvid.TypeEnumerationCase objects sharing the cases, in order.
PyObject* P_KorvidCaseList(const std::vector<std::shared_ptr<Korvid::TypeEnumerationCase>>& cases);
#define P_KORVID_VALUE_CLASS_ITEM(Name) P_KORVID_CLASS(Name),
#define P_KORVID_VALUE_CLASS_ADDRESS(Name) P_KORVID_CLASS_SLOT(Name),
#define P_KORVID_VALUE_CLASS_NAME(Name) "korvid." #Name,
