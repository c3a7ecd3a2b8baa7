#pragma once

#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class TypeOptional;
template <class Kind>
class ValueRun;

// The optional value (code 20): one value of the element type of its
// optional<T>, or nothing (nil). The held value is shared, never copied on
// the way in or out.
class ValueOptional final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueOptional(Private, std::shared_ptr<TypeOptional>&& typeOptional, std::shared_ptr<Value>&& value);
    ~ValueOptional() override;

    // A nil optional.
    static std::shared_ptr<ValueOptional> make(std::shared_ptr<TypeOptional> typeOptional);
    // Holds `value` itself, unchecked: the caller passes a value of the
    // element type.
    static std::shared_ptr<ValueOptional> make(std::shared_ptr<TypeOptional> typeOptional,
                                               std::shared_ptr<Value> value);
    // The same (nil for a null `value`), made in a run that a reader keeps
    // from value to value (see ValueRun::ensureRoom).
    static std::shared_ptr<Value> make(std::shared_ptr<TypeOptional> typeOptional, std::shared_ptr<Value> value,
                                       ValueRun<ValueOptional>& run);
    static std::shared_ptr<ValueOptional> cast(const std::shared_ptr<Value>& value);

    std::shared_ptr<ValueOptional> copy() const;

    const std::shared_ptr<TypeOptional>& typeOptional() const { return _typeOptional; }

    bool isNil() const { return !_value; }
    // The held value itself, null when nil.
    const std::shared_ptr<Value>& held() const { return _value; }
    // Throws ContainerErrors 10 when nil.
    std::shared_ptr<Value> unwrap() const;
    // Throws ContainerErrors 0 for a null value and TypeErrors 110 for a
    // value not of the element type; a failure keeps the held value.
    void wrap(std::shared_ptr<Value> value);
    void clear() { _value.reset(); }

    TypeCode typeCode() const override { return TypeCode::Optional; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "nil" or "Optional(" held representation ")".
    std::string representation() const override;
    // The held value is written by its description when the element type is
    // polymorphic, since only then the text must name its concrete type.
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    // Compares only what is held: two nil optionals of any types are equal.
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Types first (type order), then nil before a held value.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    std::string inner(const NameSpace* nameSpace) const;

    std::shared_ptr<TypeOptional> _typeOptional;
    std::shared_ptr<Value> _value;
};

} // namespace Korvid
