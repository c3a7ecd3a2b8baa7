#pragma once
// The family functions of the binding files built so far, for the module
// initialisation and the wrap helpers.

#include "P_Korvid.h"

#include "Korvid_TypeKindForms.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Korvid {
class Error;
class TypeEnumerationCase;
class TypeEnumerationDescriptor;
class NameSpace;
class TypeName;
class TypeStructureDescriptor;
class TypeStructureField;
#define P_KORVID_FORWARD_TYPE(Name) class Type##Name;
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    KORVID_IF_KEYWORD_ELSE_##Ktl(KORVID_KIND_SKIP, P_KORVID_FORWARD_TYPE, Name)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_FORWARD_TYPE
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

// A class per kind of the table: the keyword kinds hold their single
// shared type and are made bare, the others hold a type of their own.
#define P_KORVID_DECLARE_BARE_TYPE(Name) P_KORVID_DECLARE_BARE(Type##Name)
#define P_KORVID_DECLARE_SHARED_TYPE(Name) P_KORVID_DECLARE_SHARED(Type##Name)
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    KORVID_IF_KEYWORD_ELSE_##Ktl(P_KORVID_DECLARE_BARE_TYPE, P_KORVID_DECLARE_SHARED_TYPE, Name)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_DECLARE_BARE_TYPE
#undef P_KORVID_DECLARE_SHARED_TYPE
P_KORVID_DECLARE_SHARED(TypeEnumerationCase)
P_KORVID_DECLARE_SHARED(TypeEnumerationDescriptor)
P_KORVID_DECLARE_SHARED(TypeStructureField)
P_KORVID_DECLARE_SHARED(TypeStructureDescriptor)
P_KORVID_DECLARE_HELD(TypeName)
P_KORVID_DECLARE_HELD(NameSpace)
P_KORVID_DECLARE_HELD(Error)

P_KORVID_DECLARE_COMMON(LoggerPrint)
PyObject* P_Korvid_LoggerPrint_New(std::shared_ptr<PKorvidLoggerPrint>&& pointer);

bool P_Korvid_KorvidError_Register(PyObject* module);

// Every value class holds a shared Korvid::Value; its _New takes it moved in.
namespace Korvid {
class Value;
}
#define P_KORVID_DECLARE_VALUE(Name)                                                               \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);                                                 \
    void P_Korvid_##Name##_Dealloc(PyObject* self);                                                \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Value>&& pointer);
#define P_KORVID_DECLARE_VALUE_Valued(Name) P_KORVID_DECLARE_VALUE(Value##Name)
#define P_KORVID_DECLARE_VALUE_TypeOnly(Name)
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) P_KORVID_DECLARE_VALUE_##Values(Name)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_DECLARE_VALUE_Valued
#undef P_KORVID_DECLARE_VALUE_TypeOnly
bool P_Korvid_Value_Register(PyObject* module);
int P_Korvid_Value_Check(PyObject* object);
void P_Korvid_Value_Seal();
// The opcode classes in the order unwrapOpcode tries them.
#define P_KORVID_OPCODE_KINDS(X)                                                                   \
    X(ValueOpcodeDocumentSet) X(ValueOpcodeDocumentUpdate) X(ValueOpcodeSetUnion)                  \
    X(ValueOpcodeSetSubtract) X(ValueOpcodeMapUnion) X(ValueOpcodeMapSubtract) X(ValueOpcodeMapUpdate) \
    X(ValueOpcodeXArrayInsert) X(ValueOpcodeXArrayRemove) X(ValueOpcodeXArrayUpdate)

// A list of new korvid.TypeEnumerationCase objects sharing the cases, in order.
PyObject* P_KorvidCaseList(const std::vector<std::shared_ptr<Korvid::TypeEnumerationCase>>& cases);

// The value class of each kind by code, with its name (none for the
// type-only kinds).
inline constexpr P_KorvidClassSlot P_KorvidValueClassOfCode[] = {
#define P_KORVID_VALUE_SLOT_Valued(Name) P_KORVID_CLASS_SLOT(Value##Name),
#define P_KORVID_VALUE_SLOT_TypeOnly(Name) nullptr,
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) P_KORVID_VALUE_SLOT_##Values(Name)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_VALUE_SLOT_Valued
#undef P_KORVID_VALUE_SLOT_TypeOnly
};
inline constexpr const char* P_KorvidValueClassNameOfCode[] = {
#define P_KORVID_VALUE_NAME_Valued(Name) "korvid.Value" #Name,
#define P_KORVID_VALUE_NAME_TypeOnly(Name) nullptr,
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) P_KORVID_VALUE_NAME_##Values(Name)
#include "Korvid_TypeKinds.def"
#undef P_KORVID_VALUE_NAME_Valued
#undef P_KORVID_VALUE_NAME_TypeOnly
};
static_assert(std::size(P_KorvidValueClassOfCode) == Korvid::typeKindCount);

// The codes of the value classes in the order unwrapValue and deduce try
// them: code order, the declared kinds (enumeration, structure) last.
inline constexpr auto P_KorvidValueClassOrder = [] {
    constexpr auto valued = [] {
        std::size_t count = 0;
        for (unsigned code = 0; code < Korvid::typeKindCount; ++code)
            count += Korvid::typeKindHasValues(Korvid::TypeCode(code));
        return count;
    }();
    std::array<Korvid::TypeCode, valued> order{};
    std::size_t next = 0;
    for (const bool declared : {false, true})
        for (unsigned code = 0; code < Korvid::typeKindCount; ++code)
            if (Korvid::typeKindHasValues(Korvid::TypeCode(code)) &&
                (Korvid::typeCategory(Korvid::TypeCode(code)) == Korvid::TypeCategory::Declared) == declared)
                order[next++] = Korvid::TypeCode(code);
    return order;
}();
