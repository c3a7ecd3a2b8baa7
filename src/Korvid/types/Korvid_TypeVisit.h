#pragma once

#include "Korvid_KTLKeywords.h"
#include "Korvid_Type.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeCode.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeXArray.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Korvid {

// Dispatch over the kinds of the table. A visit calls `f` with the kind at
// hand; a kind `f` has no overload for is a compile error, so adding a row
// to the table shows every dispatch that must learn it. Overloads may take a
// category (the concepts below) where a dispatch treats kinds alike. Each
// visit is one switch over the code, which compiles to a jump table.

// A kind as a compile-time value: its code and its type class.
template <TypeCode C>
struct TypeKind {
    static constexpr TypeCode code = C;
    static constexpr TypeCategory category = typeCategory(C);
};

// The code of a type class (TypeInt32 → TypeCode::Int32).
template <class T>
inline constexpr TypeCode typeClassCode = T::kindCodeIsUndeclared;
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    template <>                                           \
    inline constexpr TypeCode typeClassCode<Type##Name> = TypeCode::Name;
#include "Korvid_TypeKinds.def"

// The type class of a code (TypeCode::Int32 → TypeInt32).
template <TypeCode C>
struct TypeClassOf;
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    template <>                                           \
    struct TypeClassOf<TypeCode::Name> {                  \
        using type = Type##Name;                          \
    };
#include "Korvid_TypeKinds.def"
template <TypeCode C>
using TypeClass = typename TypeClassOf<C>::type;

// Categories of type classes, for overloads that treat kinds alike.
template <class T, TypeCategory... Categories>
concept TypeOfCategory = std::derived_from<std::remove_cvref_t<T>, Type> &&
                         ((typeCategory(typeClassCode<std::remove_cvref_t<T>>) == Categories) || ...);
// The seventeen keyword scalars, void to blob.
template <class T>
concept PrimitiveType = TypeOfCategory<T, TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                       TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                       TypeCategory::Blob>;
// The eight integers, float and double.
template <class T>
concept NumericType = TypeOfCategory<T, TypeCategory::Integer, TypeCategory::Real>;
// Categories of kinds (visitTypeCode overloads); a StrayKind is of none.
template <class K, TypeCategory... Categories>
concept KindOfCategory = ((K::category == Categories) || ...);
// The same, on kinds.
template <class K>
concept NumericKind = K::category == TypeCategory::Integer || K::category == TypeCategory::Real;

// The keyword of a code; null past the table.
inline const std::string* typeKindKeyword(TypeCode code) {
    using namespace KTLKeywords;
    switch (code) {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    case TypeCode::Name:                                  \
        return &Keyword;
#include "Korvid_TypeKinds.def"
    }
    return nullptr;
}

// A code outside the table, which only a stand-in type can claim: a visit
// hands it to f as such, and f answers what the dispatch answers for a kind
// it cannot take.
struct StrayKind {
    TypeCode code;
};
struct StrayType {
    const Type& type;
};

// The result of a visit: what f answers (every overload alike), unless the
// visit names it (visitType<std::shared_ptr<Value>>(...)) so that overloads
// may answer classes derived from it.
struct VisitResultOfF {};
#define KORVID_VISIT_RETURN(R, call)                   \
    if constexpr (std::is_same_v<R, VisitResultOfF>) \
        return call;                                 \
    else                                             \
        return static_cast<R>(call)

// Calls f(TypeKind<code>{}), or f(StrayKind) past the table.
template <class R = VisitResultOfF, class F>
decltype(auto) visitTypeCode(TypeCode code, F&& f) {
    switch (code) {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    case TypeCode::Name:                                  \
        KORVID_VISIT_RETURN(R, std::forward<F>(f)(TypeKind<TypeCode::Name>{}));
#include "Korvid_TypeKinds.def"
    }
    KORVID_VISIT_RETURN(R, std::forward<F>(f)(StrayKind{code}));
}

// Calls f(const Type<Kind>&) with `type` seen as its kind's class, or
// f(StrayType) past the table.
template <class R = VisitResultOfF, class F>
decltype(auto) visitType(const Type& type, F&& f) {
    switch (type.typeCode()) {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    case TypeCode::Name:                                  \
        KORVID_VISIT_RETURN(R, std::forward<F>(f)(static_cast<const Type##Name&>(type)));
#include "Korvid_TypeKinds.def"
    }
    KORVID_VISIT_RETURN(R, std::forward<F>(f)(StrayType{type}));
}

// A set of lambdas as one overloaded callable.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace Korvid
