#pragma once

#include "Korvid_Value.h"

#include <memory>
#include <string>

namespace Korvid {

// The void value (code 0): one object per process, holding nothing. It
// equals only itself and orders before every other value.
class ValueVoid final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    explicit ValueVoid(Private);
    ~ValueVoid() override;

    // Always the single void value.
    static std::shared_ptr<ValueVoid> make();
    // Accepts exactly the single void value.
    static std::shared_ptr<ValueVoid> cast(const std::shared_ptr<Value>& value);

    TypeCode typeCode() const override { return TypeCode::Void; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    std::string representation() const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    int compare(const std::shared_ptr<Value>& other) const override;
};

} // namespace Korvid
