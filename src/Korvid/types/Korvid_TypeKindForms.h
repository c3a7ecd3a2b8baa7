#pragma once

#include "Korvid_TypeCode.h"

#include <cstdint>

namespace Korvid {

// How KTL writes a type of a kind (the Ktl column of the table): keyword<…>
// with a KTL class of its own, a keyword name, or a declared name. The
// keyword kinds are the ones with a single shared type.
enum class TypeKtlForm : uint8_t {
    Composite,
    Primitive,
    Any,
    AnyConcept,
    Concept,
    Club,
    Enumeration,
    Structure,
};

constexpr TypeKtlForm typeKtlForm(TypeCode code) {
    switch (code) {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    case TypeCode::Name:                                       \
        return TypeKtlForm::Ktl;
#include "Korvid_TypeKinds.def"
    }
    return TypeKtlForm::Composite;
}

constexpr bool typeKindIsComposite(TypeCode code) { return typeKtlForm(code) == TypeKtlForm::Composite; }
constexpr bool typeKindIsKeyword(TypeCode code) {
    const TypeKtlForm form = typeKtlForm(code);
    return form == TypeKtlForm::Primitive || form == TypeKtlForm::Any || form == TypeKtlForm::AnyConcept;
}

} // namespace Korvid

// Row filters on the Ktl column, for includers of the table that list only
// some kinds: with
//   #define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) KORVID_IF_COMPOSITE_##Ktl(X, Name)
// X(Name) is expanded for the composite rows alone; with
// KORVID_IF_KEYWORD_ELSE_##Ktl(K, O, Name), K(Name) for the keyword rows (a
// shared type, written as its keyword) and O(Name) for the others (a type
// per instance: the composites and the declared kinds). Whatever follows X
// (or O) is handed on: X(Name, Keyword) works as well.
#define KORVID_IF_COMPOSITE_Composite(X, ...) X(__VA_ARGS__)
#define KORVID_IF_COMPOSITE_Primitive(X, ...)
#define KORVID_IF_COMPOSITE_Any(X, ...)
#define KORVID_IF_COMPOSITE_AnyConcept(X, ...)
#define KORVID_IF_COMPOSITE_Concept(X, ...)
#define KORVID_IF_COMPOSITE_Club(X, ...)
#define KORVID_IF_COMPOSITE_Enumeration(X, ...)
#define KORVID_IF_COMPOSITE_Structure(X, ...)
#define KORVID_IF_KEYWORD_ELSE_Composite(K, O, ...) O(__VA_ARGS__)
#define KORVID_IF_KEYWORD_ELSE_Primitive(K, O, ...) K(__VA_ARGS__)
#define KORVID_IF_KEYWORD_ELSE_Any(K, O, ...) K(__VA_ARGS__)
#define KORVID_IF_KEYWORD_ELSE_AnyConcept(K, O, ...) K(__VA_ARGS__)
#define KORVID_IF_KEYWORD_ELSE_Concept(K, O, ...) O(__VA_ARGS__)
#define KORVID_IF_KEYWORD_ELSE_Club(K, O, ...) O(__VA_ARGS__)
#define KORVID_IF_KEYWORD_ELSE_Enumeration(K, O, ...) O(__VA_ARGS__)
#define KORVID_IF_KEYWORD_ELSE_Structure(K, O, ...) O(__VA_ARGS__)
// The callback that expands to nothing.
#define KORVID_KIND_SKIP(...)
