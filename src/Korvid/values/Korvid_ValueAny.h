#pragma once

#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// The any value (code 25): one value of whatever type, or nothing (nil). The
// held value is shared, never copied on the way in or out.
class ValueAny final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueAny(Private, std::shared_ptr<Value>&& value);
    ~ValueAny() override;

    // Holds `value` itself, unchecked; null makes a nil any.
    static std::shared_ptr<ValueAny> make(std::shared_ptr<Value> value);
    static std::shared_ptr<ValueAny> cast(const std::shared_ptr<Value>& value);

    // The type order of the wrappers: the same object is equal, then the
    // smaller code first, then the runtime ids bytewise. 0, 1 or 2.
    static int compareTypes(const Type& a, const Type& b);

    std::shared_ptr<ValueAny> copy() const;

    bool isNil() const { return !_value; }
    // Throws ContainerErrors 10 when nil.
    std::shared_ptr<Value> unwrap() const;
    // Throws ContainerErrors 0 for a null value; takes any other as it is.
    void wrap(std::shared_ptr<Value> value);
    void clear() { _value.reset(); }

    TypeCode typeCode() const override { return TypeCode::Any; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "nil" or "Any(" held representation ")".
    std::string representation() const override;
    // ("nil" or the held description) ":any".
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Orders by the type order, nil first, then by the held values' types,
    // then by the held values.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    std::shared_ptr<Value> _value;
};

} // namespace Korvid
