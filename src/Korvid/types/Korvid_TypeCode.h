#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// The kind of a type, from the table of kinds. The values are written into
// type streams and hashed into runtime ids, so they never change.
enum class TypeCode : uint8_t {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) Name = Code,
#include "Korvid_TypeKinds.def"
};

// How the dispatches over kinds group them (a column of the table).
enum class TypeCategory : uint8_t {
    Void,
    Bool,
    Integer,
    Real,
    Identifier,
    String,
    Blob,
    Array,
    Container,
    Declared,
    Key,
    ConceptLike,
};

// The number of kinds; the codes run from 0 to typeKindCount - 1.
inline constexpr unsigned typeKindCount = 0
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) +1
#include "Korvid_TypeKinds.def"
    ;

constexpr TypeCategory typeCategory(TypeCode code) {
    switch (code) {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    case TypeCode::Name:                                  \
        return TypeCategory::Category;
#include "Korvid_TypeKinds.def"
    }
    return TypeCategory::Void;
}

// Whether values of the kind exist (every kind but the concept-like ones).
constexpr bool typeKindHasValues(TypeCode code) {
    switch (code) {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    case TypeCode::Name:                                  \
        return Korvid_kind_##Values;
#define Korvid_kind_Valued true
#define Korvid_kind_TypeOnly false
#include "Korvid_TypeKinds.def"
#undef Korvid_kind_Valued
#undef Korvid_kind_TypeOnly
    }
    return false;
}

} // namespace Korvid
