/*
 * Turns one payload into an immutable shared value and defines that value's text, hash, equality
 * and order. Making a value of a known payload first asks `constantFor` for a shared constant, and
 * only without one creates an object, either alone through `fresh` or in a slot of a ValueRun.
 * What differs between bools, integers, reals and identifiers is chosen at compile time, so one
 * set of bodies serves all the kinds. `hash`, `equal` and `compare` have to agree on what counts
 * as the same value, above all for NaN and the two zeros, so a change to one concerns the other
 * two.
 */
#pragma once

// The member definitions of ValueScalar. Only the source file of each scalar
// kind includes this, right before its explicit instantiation, so every
// shared constant exists once per process.

#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueRun.h"
#include "Korvid_ValueScalar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace Korvid {

namespace ValueScalarDetail {

// The bits are spelled out to fix the sign as well: exponent all ones, top mantissa bit set, sign
// clear.
template <class T>
T quietNaN() {
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<float>(uint32_t{0x7fc00000});
    else
        return std::bit_cast<double>(uint64_t{0x7ff8000000000000});
}

} // namespace ValueScalarDetail

template <class D, class T, class TC, TypeCode C>
ValueScalar<D, T, TC, C>::~ValueScalar() = default;

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::fresh(const T& value) {
    // Allocates the object and its reference count together. `Private{}` is the token that keeps
    // outside code from calling the public constructor.
    return std::make_shared<D>(Private{}, value);
}

// Null means that no constant stands for the value and the caller has to make an object; for bool
// the answer is never null.
template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::constantFor(const T& value) {
    if constexpr (isBool) {
        return value ? True() : False();
    } else if constexpr (isReal) {
        // Whatever sign and payload bits a NaN came with are dropped here.
        if (std::isnan(value))
            return NaN();
        if (std::isinf(value))
            return value > 0 ? Inf() : NegInf();
        // -0.0 == 0 holds, so the sign bit has to be looked at too; without that test -0.0 would
        // turn into the +0.0 constant and lose its sign.
        if (value == 0 && !std::signbit(value))
            return Zero();
        if (value == 1)
            return One();
        return nullptr;
    } else {
        // An integer 0 or 1 made from its payload is therefore another object than `Zero()` or
        // `One()`: equal values need not have equal pointers.
        return nullptr;
    }
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::make(const T& value) {
    if (auto constant = constantFor(value))
        return constant;
    return fresh(value);
}

template <class D, class T, class TC, TypeCode C>
void ValueScalar<D, T, TC, C>::makeRun(const T* values, uint64_t count, std::vector<std::shared_ptr<Value>>& out)
    requires(isNumber)
{
    // A run needs a block and a separate reference count, which does not pay for a single value;
    // `fresh` gets by with one allocation.
    if (count < 2) {
        for (uint64_t i = 0; i < count; ++i)
            out.push_back(make(values[i]));
        return;
    }
    // The run may end with this call, since each object handed out shares the ownership of its
    // block.
    ValueRun<D> run;
    makeRun(values, count, out, run);
}

template <class D, class T, class TC, TypeCode C>
void ValueScalar<D, T, TC, C>::makeRun(const T* values, uint64_t count, std::vector<std::shared_ptr<Value>>& out,
                                       ValueRun<D>& run)
    requires(isNumber)
{
    out.reserve(out.size() + count);
    // The number of values still to come sizes the run. For the doubles 1, 2.5, 3.5 the first is a
    // constant, so the run is made at i = 1 with room for 3 - 1 = 2 objects. If an allocation
    // throws, the values appended so far stay in `out`.
    for (uint64_t i = 0; i < count; ++i)
        out.push_back(make(values[i], run, count - i));
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<Value> ValueScalar<D, T, TC, C>::make(const T& value, ValueRun<D>& run, uint64_t coming)
    requires(isNumber)
{
    // The constants take no slot.
    if (auto constant = constantFor(value))
        return constant;
    // Has to come before `add`, which fills the next slot without checking the capacity. Objects
    // of a run replaced here stay alive through their own share of the old block.
    run.ensureRoom(coming);
    return run.add(Private{}, value);
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::cast(const std::shared_ptr<Value>& value) {
    // The pointer cast below checks nothing itself, so the kind is compared first. `value` must
    // not be null.
    if (value->typeCode() != C)
        throw TypeErrors::kindMismatch(D::component(), "cast", value->type(),
                                       StringHelper::typeCodeName(static_cast<uint8_t>(C)));
    return std::static_pointer_cast<D>(value);
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::True()
    requires(isBool)
{
    // Built on the first call, once even if threads race for it. It has to go through `fresh`:
    // `make` would ask `constantFor`, which would call back into this function during the
    // initialization.
    static const std::shared_ptr<D> constant = fresh(true);
    return constant;
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::False()
    requires(isBool)
{
    static const std::shared_ptr<D> constant = fresh(false);
    return constant;
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::Zero()
    requires(isNumber)
{
    // For the reals this is +0.0, matching the sign test in `constantFor`.
    static const std::shared_ptr<D> constant = fresh(T{0});
    return constant;
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::One()
    requires(isNumber)
{
    static const std::shared_ptr<D> constant = fresh(T{1});
    return constant;
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::Inf()
    requires(isReal)
{
    static const std::shared_ptr<D> constant = fresh(std::numeric_limits<T>::infinity());
    return constant;
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::NegInf()
    requires(isReal)
{
    static const std::shared_ptr<D> constant = fresh(-std::numeric_limits<T>::infinity());
    return constant;
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::NaN()
    requires(isReal)
{
    static const std::shared_ptr<D> constant = fresh(ValueScalarDetail::quietNaN<T>());
    return constant;
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::Invalid()
    requires(isIdentifier)
{
    static const std::shared_ptr<D> constant = fresh(T::Invalid());
    return constant;
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<D> ValueScalar<D, T, TC, C>::make()
    requires(isIdentifier)
{
    // Value-initialization gives the same id on each call, in a new object each time, whereas
    // `Invalid()` hands out one shared object.
    if constexpr (std::is_same_v<T, UUId>)
        return fresh(UUId::create());
    else
        return fresh(T{});
}

template <class D, class T, class TC, TypeCode C>
std::shared_ptr<Type> ValueScalar<D, T, TC, C>::type() const {
    return TC::instance();
}

template <class D, class T, class TC, TypeCode C>
void ValueScalar<D, T, TC, C>::checkType(const std::string& component, const std::string& function,
                                         const Type& type) const {
    checkTypeCode(component, function, type);
}

template <class D, class T, class TC, TypeCode C>
std::string ValueScalar<D, T, TC, C>::representation() const {
    // Integers are widened according to their signedness, so an 8-bit -1 reads "-1" and an
    // unsigned 8-bit 255 reads "255".
    if constexpr (isBool)
        return _value ? "true" : "false";
    else if constexpr (std::is_same_v<T, float>)
        return StringHelper::floatText(_value);
    else if constexpr (std::is_same_v<T, double>)
        return StringHelper::doubleText(_value);
    else if constexpr (isInteger && std::is_signed_v<T>)
        return std::to_string(static_cast<int64_t>(_value));
    else if constexpr (isInteger)
        return std::to_string(static_cast<uint64_t>(_value));
    else
        return _value.encoded();
}

template <class D, class T, class TC, TypeCode C>
std::string ValueScalar<D, T, TC, C>::description() const {
    return StringHelper::valueDescription(representation(), type()->representation());
}

template <class D, class T, class TC, TypeCode C>
std::string ValueScalar<D, T, TC, C>::descriptionIn(const NameSpace&) const {
    // The name space has no influence on the text of a scalar.
    return description();
}

template <class D, class T, class TC, TypeCode C>
uint64_t ValueScalar<D, T, TC, C>::hash() const {
    // Signed integers are extended with their sign, so -1 hashes to 2^64 - 1 at each width. The
    // kind itself does not enter the hash.
    if constexpr (isBool)
        return _value ? 1 : 0;
    else if constexpr (std::is_same_v<T, float>)
        return ValueHash::ofFloat(_value);
    else if constexpr (std::is_same_v<T, double>)
        return ValueHash::ofDouble(_value);
    else if constexpr (isInteger && std::is_signed_v<T>)
        return static_cast<uint64_t>(static_cast<int64_t>(_value));
    else if constexpr (isInteger)
        return static_cast<uint64_t>(_value);
    else
        return _value.hash();
}

template <class D, class T, class TC, TypeCode C>
bool ValueScalar<D, T, TC, C>::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(D::component(), other))
        return *decided;
    // This cast is valid only because the first steps have already decided the case of another
    // kind.
    const T& theirs = static_cast<const D&>(*other).value();
    // The built-in == calls NaN unequal even to itself, so NaN has to be settled before it is
    // reached.
    if constexpr (isReal) {
        // NaN is one value of the data model; +0.0 equals -0.0.
        if (std::isnan(_value) || std::isnan(theirs))
            return std::isnan(_value) && std::isnan(theirs);
    }
    return _value == theirs;
}

template <class D, class T, class TC, TypeCode C>
int ValueScalar<D, T, TC, C>::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(D::component(), other))
        return *decided;
    const T& theirs = static_cast<const D&>(*other).value();
    if constexpr (isIdentifier) {
        return _value.compare(theirs);
    } else {
        // Without this step both NaN against 1 and 1 against NaN would fall through to "greater",
        // and sorted containers would have no consistent order to work with.
        if constexpr (isReal) {
            // NaN sorts below minus infinity.
            const bool ownNaN = std::isnan(_value);
            const bool theirNaN = std::isnan(theirs);
            if (ownNaN || theirNaN)
                return ownNaN && theirNaN ? Compared::equal : (ownNaN ? Compared::less : Compared::greater);
        }
        if (_value < theirs)
            return Compared::less;
        // With NaN out of the way, neither less nor equal can only mean greater. The two zeros
        // come out equal here, as in `equal`.
        return _value == theirs ? Compared::equal : Compared::greater;
    }
}

} // namespace Korvid
