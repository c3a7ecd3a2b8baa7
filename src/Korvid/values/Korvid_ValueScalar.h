#pragma once

#include "Korvid_UUId.h"
#include "Korvid_Value.h"

#include <memory>
#include <string>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Korvid {

template <class Kind>
class ValueRun;

// The shared body of the immutable one-payload kinds: bool, the eight
// integers, float, double and the three identifiers. `Derived` is the kind's
// own class and supplies `static const std::string& component()`;
// `TypeClass` is the keyword type whose instance every value of the kind
// reports. The member definitions live in Korvid_ValueScalarImpl.h and are
// instantiated once, in the kind's own source file.
template <class Derived, class T, class TypeClass, TypeCode Code>
class ValueScalar : public Value {
protected:
    // Keeps construction to the factories and shared constants.
    struct Private {
        explicit Private() = default;
    };

public:
    using Payload = T;
    static constexpr TypeCode code = Code;

    static constexpr bool isBool = std::is_same_v<T, bool>;
    static constexpr bool isReal = std::is_floating_point_v<T>;
    static constexpr bool isInteger = std::is_integral_v<T> && !isBool;
    static constexpr bool isNumber = isInteger || isReal;
    static constexpr bool isIdentifier = !isBool && !isNumber;

    ValueScalar(Private, const T& value) : _value(value) {}
    ~ValueScalar() override;

    const T& value() const { return _value; }

    // bool: one of the two constants. Integers and identifiers: a new object
    // on every call. Reals: every NaN, both infinities, +0.0 and 1 map to the
    // shared constants, anything else (-0.0 included) is a new object.
    static std::shared_ptr<Derived> make(const T& value);
    // What `make` gives for each of `count` values, appended to `out` in
    // order; the objects of their own are made in one allocation, which
    // lives while any of them does. For readers filling a container at once.
    static void makeRun(const T* values, uint64_t count, std::vector<std::shared_ptr<Value>>& out)
        requires(isNumber);
    // The same, the objects of their own made in `run`, which the caller
    // keeps from call to call (see ValueRun::ensureRoom); `make` of one
    // value so too.
    static void makeRun(const T* values, uint64_t count, std::vector<std::shared_ptr<Value>>& out,
                        ValueRun<Derived>& run)
        requires(isNumber);
    static std::shared_ptr<Value> make(const T& value, ValueRun<Derived>& run, uint64_t coming = 1)
        requires(isNumber);
    // The same object as the kind's class; another kind throws TypeErrors 110.
    static std::shared_ptr<Derived> cast(const std::shared_ptr<Value>& value);

    static std::shared_ptr<Derived> True()
        requires(isBool);
    static std::shared_ptr<Derived> False()
        requires(isBool);

    static std::shared_ptr<Derived> Zero()
        requires(isNumber);
    static std::shared_ptr<Derived> One()
        requires(isNumber);

    static std::shared_ptr<Derived> Inf()
        requires(isReal);
    static std::shared_ptr<Derived> NegInf()
        requires(isReal);
    // Quiet NaN with the sign bit clear: the one NaN of the data model.
    static std::shared_ptr<Derived> NaN()
        requires(isReal);

    // The shared value of the all-zero (nil) identifier.
    static std::shared_ptr<Derived> Invalid()
        requires(isIdentifier);
    // A new value: the all-zero id, or for uuid a newly generated one.
    static std::shared_ptr<Derived> make()
        requires(isIdentifier);

    TypeCode typeCode() const override { return Code; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    std::string representation() const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    static std::shared_ptr<Derived> fresh(const T& value);
    // The shared constant `make` gives for `value`, or null.
    static std::shared_ptr<Derived> constantFor(const T& value);

    const T _value;
};

} // namespace Korvid
