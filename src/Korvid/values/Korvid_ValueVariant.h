#pragma once

#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class TypeVariant;

// The variant value (code 26): always exactly one value whose type is one of
// the alternatives of its variant type. The held value is shared, never
// copied on the way in or out.
class ValueVariant final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueVariant(Private, std::shared_ptr<TypeVariant>&& typeVariant, std::shared_ptr<Value>&& value);
    ~ValueVariant() override;

    // Throws TypeErrors 74 when the value's type is no alternative. `value`
    // must not be null.
    static std::shared_ptr<ValueVariant> make(std::shared_ptr<TypeVariant> typeVariant,
                                              std::shared_ptr<Value> value);
    static std::shared_ptr<ValueVariant> cast(const std::shared_ptr<Value>& value);

    std::shared_ptr<ValueVariant> copy() const;

    const std::shared_ptr<TypeVariant>& typeVariant() const { return _typeVariant; }

    const std::shared_ptr<Value>& unwrap() const { return _value; }
    // Throws ContainerErrors 0 for a null value and TypeErrors 74 for a
    // value whose type is no alternative; a failure keeps the held value.
    void wrap(std::shared_ptr<Value> value);

    TypeCode typeCode() const override { return TypeCode::Variant; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // The held value's texts: they already name its concrete type.
    std::string representation() const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    // Only the held values count, never the variant types.
    bool equal(const std::shared_ptr<Value>& other) const override;
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    std::shared_ptr<TypeVariant> _typeVariant;
    std::shared_ptr<Value> _value;
};

} // namespace Korvid
