#pragma once

#include "Korvid_TypeVisit.h"
#include "Korvid_Value.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace Korvid {

// The code of a value class (ValueInt32 → TypeCode::Int32).
template <class V>
inline constexpr TypeCode valueClassCode = V::kindCodeIsUndeclared;
#define Korvid_kind_Valued(Name)        \
    template <>                         \
    inline constexpr TypeCode valueClassCode<Value##Name> = TypeCode::Name;
#define Korvid_kind_TypeOnly(Name)
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) Korvid_kind_##Values(Name)
#include "Korvid_TypeKinds.def"
#undef Korvid_kind_Valued
#undef Korvid_kind_TypeOnly

// The value class of a code (TypeCode::Int32 → ValueInt32).
template <TypeCode C>
struct ValueClassOf;
#define Korvid_kind_Valued(Name)            \
    template <>                             \
    struct ValueClassOf<TypeCode::Name> {   \
        using type = Value##Name;           \
    };
#define Korvid_kind_TypeOnly(Name)
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) Korvid_kind_##Values(Name)
#include "Korvid_TypeKinds.def"
#undef Korvid_kind_Valued
#undef Korvid_kind_TypeOnly
template <TypeCode C>
using ValueClass = typename ValueClassOf<C>::type;

// Categories of value classes, for overloads that treat kinds alike.
template <class V, TypeCategory... Categories>
concept ValueOfCategory = std::derived_from<std::remove_cvref_t<V>, Value> &&
                          ((typeCategory(valueClassCode<std::remove_cvref_t<V>>) == Categories) || ...);
// The one-payload kinds: bool, the numbers and the identifiers.
template <class V>
concept PayloadValue = ValueOfCategory<V, TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                       TypeCategory::Identifier>;
// The eight integers, float and double.
template <class V>
concept NumericValue = ValueOfCategory<V, TypeCategory::Integer, TypeCategory::Real>;

// A value whose code has no value class in the table (only a stand-in can
// claim a concept-like code): a visit hands it to f as such, and f answers
// what the dispatch answers for a value it cannot take.
struct StrayValue {
    const Value& value;
};

// Calls f(const Value<Kind>&) with `value` seen as its kind's class, or
// f(StrayValue) for a code without one; `code` is `value`'s own, which the
// caller has asked for already.
template <class R = VisitResultOfF, class F>
decltype(auto) visitValue(const Value& value, TypeCode code, F&& f) {
    switch (code) {
#define Korvid_kind_Valued(Name) \
    case TypeCode::Name:         \
        KORVID_VISIT_RETURN(R, std::forward<F>(f)(static_cast<const Value##Name&>(value)));
#define Korvid_kind_TypeOnly(Name)
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) Korvid_kind_##Values(Name)
#include "Korvid_TypeKinds.def"
#undef Korvid_kind_Valued
#undef Korvid_kind_TypeOnly
    default:
        break;
    }
    KORVID_VISIT_RETURN(R, std::forward<F>(f)(StrayValue{value}));
}

// The same, the code asked of `value`.
template <class R = VisitResultOfF, class F>
decltype(auto) visitValue(const Value& value, F&& f) {
    return visitValue<R>(value, value.typeCode(), std::forward<F>(f));
}

} // namespace Korvid
