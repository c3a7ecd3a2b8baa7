// The successor of a value: a value of the same type that differs by one small, predictable step.
#include "Korvid_Nexter.h"

#include "Korvid_PanicErrors.h"
#include "Korvid_Type.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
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
#include "Korvid_ValueVisit.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace Korvid {

namespace {

// Picks one handler by the kind of the given value and builds a separate result from it. Numbers
// go through nextInteger or nextReal, while text and blobs are copied and lengthened. Kinds that
// hold other values either gain a newly created member or call next again on one they already
// have, so a change can travel down through nested first members. Where a container is copied, the
// successor or new member is worked out first and put into the copy last, which leaves the
// original as it was when a step fails. The name below labels the walk levels and the errors of
// this code.
const std::string kNexterComponent = "Korvid.Nexter";

// value + 1 with wrap-around. The addition is done unsigned so that the
// signed maximum wraps to the minimum without overflowing.
template <class V>
std::shared_ptr<Value> nextInteger(const std::shared_ptr<Value>& value) {
    using T = typename V::Payload;
    using U = std::make_unsigned_t<T>;
    // For uint8_t, 255 + 1 is computed as the int 256 and cut back to 0 by the inner cast. For
    // int8_t, 127 becomes 128 as unsigned and then -128. Without the inner cast, the promotion to
    // int would leave the narrow kinds unwrapped until the last conversion.
    const T own = V::cast(value)->value();
    return V::make(static_cast<T>(static_cast<U>(static_cast<U>(own) + U{1})));
}

// value + 1 in the kind's own precision; the largest finite value turns into
// its negation, so that repeated successors leave the finite range in a
// known way instead of overflowing to infinity.
template <class V>
std::shared_ptr<Value> nextReal(const std::shared_ptr<Value>& value) {
    using T = typename V::Payload;
    // An ordinary value such as 1.5 gives 2.5. The comparison is exact, so only the largest finite
    // value itself takes the negation branch.
    const T own = V::cast(value)->value();
    if (own == std::numeric_limits<T>::max())
        return V::make(-std::numeric_limits<T>::max());
    const T one = 1;
    // Storing the sum in a T rounds it to the kind's own precision, even on a platform that
    // evaluates float expressions in a wider format.
    const T sum = own + one;
    return V::make(sum);
}

} // namespace

// Recursive: tuples, structures, arrays, optionals, sets, maps, any and variants may call it for
// one member. The handlers cast the shared pointer again where they need the concrete class,
// because the visit itself passes only a reference.
std::shared_ptr<Value> Nexter::next(const std::shared_ptr<Value>& value) {
    // The level lives until this call returns, so nested calls for members hold theirs on top of
    // it. Kinds that hold no values leave it empty and take none.
    std::optional<WalkLevel> level;
    if (Value::holdsValues(value->typeCode()))
        level.emplace(WalkLevel::Walk::Values, kNexterComponent, "next");
    return visitValue<std::shared_ptr<Value>>(*value, Overloaded{
        [&](const ValueVoid&) { return ValueVoid::make(); },
        [&](const ValueBool&) { return ValueBool::make(!ValueBool::cast(value)->value()); },
        [&](const ValueOfCategory<TypeCategory::Integer> auto& number) {
            return nextInteger<std::remove_cvref_t<decltype(number)>>(value);
        },
        [&](const ValueOfCategory<TypeCategory::Real> auto& number) {
            return nextReal<std::remove_cvref_t<decltype(number)>>(value);
        },
        // A new id.
        [&](const ValueOfCategory<TypeCategory::Identifier> auto& id) {
            return std::remove_cvref_t<decltype(id)>::make();
        },
        [&](const ValueString&) {
            // A local copy, so the given text is not touched: "ab" gives "ab+" and an empty text
            // gives "+".
            std::string text = ValueString::cast(value)->string();
            text += '+';
            return ValueString::make(std::move(text));
        },
        [&](const ValueBlob&) {
            Blob bytes = ValueBlob::cast(value)->blob();
            bytes.push_back(0);
            return ValueBlob::make(std::move(bytes));
        },
        // A vec or mat: the successor of its first component.
        [&](const ValueOfCategory<TypeCategory::Array> auto& array) {
            auto own = std::remove_cvref_t<decltype(array)>::cast(value);
            // There is no test for emptiness here, unlike for a tuple: an array without components
            // fails in this access, before a copy is made.
            auto successor = next(own->at(0));
            auto result = own->copy();
            result->set(0, successor);
            return result;
        },
        [&](const ValueTuple&) {
            auto own = ValueTuple::cast(value);
            // An empty tuple has no member to step, so its successor is an equal copy. Otherwise
            // only the first member moves: (1, 7) gives (2, 7).
            if (own->empty())
                return own->copy();
            auto successor = next(own->at(0));
            auto result = own->copy();
            result->set(0, std::move(successor));
            return result;
        },
        [&](const ValueOptional&) {
            auto own = ValueOptional::cast(value);
            // A nil optional first becomes one holding a created element, and after that the held
            // value is stepped: holding 4 gives holding 5. The result is therefore never nil.
            auto held = own->isNil() ? Value::create(own->typeOptional()->elementType()) : next(own->unwrap());
            return ValueOptional::make(own->typeOptional(), std::move(held));
        },
        [&](const ValueVector&) {
            auto own = ValueVector::cast(value);
            auto added = Value::create(own->typeVector()->elementType());
            auto result = own->copy();
            result->append(std::move(added));
            return result;
        },
        [&](const ValueSet&) {
            auto own = ValueSet::cast(value);
            // Stepping the maximum rather than another element aims past the end of the set: {1,
            // 5} gains 6. Stepping 1 in {1, 2} would only meet 2 again. A maximum that wraps, such
            // as 255 for uint8, gives 0, which may already be present.
            auto added = own->empty() ? Value::create(own->typeSet()->elementType()) : next(own->max());
            auto result = own->copy();
            result->add(added);
            return result;
        },
        [&](const ValueMap&) {
            auto own = ValueMap::cast(value);
            const auto& typeMap = own->typeMap();
            // The largest key is stepped as in a set, while the element is a newly created one and
            // not derived from the entries there.
            auto key = own->empty() ? Value::create(typeMap->keyType()) : next(own->max());
            auto element = Value::create(typeMap->elementType());
            auto result = own->copy();
            result->set(key, element);
            return result;
        },
        [&](const ValueXArray&) {
            auto own = ValueXArray::cast(value);
            auto added = Value::create(own->typeXArray()->elementType());
            auto result = own->copy();
            result->append(std::move(added));
            return result;
        },
        [&](const ValueAny&) {
            auto own = ValueAny::cast(value);
            // A nil any names no type to create a value from, so a uint64 zero is chosen as the
            // starting point.
            if (own->isNil())
                return ValueAny::make(ValueUInt64::make(0));
            return ValueAny::make(next(own->unwrap()));
        },
        [&](const ValueVariant&) {
            // The held alternative's successor, no longer wrapped.
            return next(ValueVariant::cast(value)->unwrap());
        },
        [&](const ValueEnumeration&) {
            auto own = ValueEnumeration::cast(value);
            const auto& typeEnumeration = own->typeEnumeration();
            // Widened first, so that the 256th case wraps to the first.
            const uint64_t index = typeEnumeration->index(own->enumerationCase());
            // With three cases, index 0 gives 1 and index 2 gives 3 % 3 = 0. An enumeration of a
            // single case gives that same case again.
            const uint64_t following = (index + 1) % typeEnumeration->cases().size();
            return ValueEnumeration::make(typeEnumeration, static_cast<uint8_t>(following));
        },
        [&](const ValueStructure&) {
            auto own = ValueStructure::cast(value);
            const auto& fields = own->typeStructure()->fields();
            // A structure without fields gives a plain copy, since front() on an empty list is
            // undefined. Otherwise only the first declared field is stepped, and the others keep
            // their values.
            if (fields.empty())
                return own->copy();
            const std::string& name = fields.front()->name();
            auto successor = next(own->at(name));
            auto result = own->copy();
            result->set(name, std::move(successor));
            return result;
        },
        [&](const ValueKey&) {
            auto own = ValueKey::cast(value);
            // Only the key's type is carried over. The id is new and bears no relation to the
            // given one, so successors of a key follow no order.
            return ValueKey::make(own->typeKey(), UUId::create());
        },
        [&](StrayValue) -> std::shared_ptr<Value> {
            throw PanicErrors::unhandledType(kNexterComponent, "next", value->type());
        },
    });
}

} // namespace Korvid
