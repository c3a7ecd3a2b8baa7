#pragma once

#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class TypeEnumeration;
class TypeEnumerationCase;

// The enum value (code 27): one case of an enumeration. Immutable; the hash
// is fixed at construction. Values of one enumeration order by case name,
// not by declaration index.
class ValueEnumeration final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueEnumeration(Private, std::shared_ptr<TypeEnumeration>&& type, std::shared_ptr<TypeEnumerationCase>&& value);
    ~ValueEnumeration() override;

    // Stores both as given; the case is not checked against the type.
    static std::shared_ptr<ValueEnumeration> make(std::shared_ptr<TypeEnumeration> type,
                                                  std::shared_ptr<TypeEnumerationCase> value);
    // The first case: the default. A type without cases throws std::out_of_range.
    static std::shared_ptr<ValueEnumeration> make(std::shared_ptr<TypeEnumeration> type);
    // The case at `index`; raises TypeErrors::caseIndexNotDefined.
    static std::shared_ptr<ValueEnumeration> make(std::shared_ptr<TypeEnumeration> type, uint8_t index);
    // The case of that name; raises TypeErrors::caseNotDefined.
    static std::shared_ptr<ValueEnumeration> make(std::shared_ptr<TypeEnumeration> type, const std::string& name);
    static std::shared_ptr<ValueEnumeration> cast(const std::shared_ptr<Value>& value);

    const std::shared_ptr<TypeEnumeration>& typeEnumeration() const { return _type; }
    const std::shared_ptr<TypeEnumerationCase>& enumerationCase() const { return _case; }
    const std::string& caseName() const;
    // Asked of the type, by case name.
    uint8_t caseIndex() const;

    TypeCode typeCode() const override { return TypeCode::Enumeration; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "." and the case name.
    std::string representation() const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override { return _hash; }
    // The same case name in enumerations of the same runtime id.
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Enumeration runtime ids, then case names bytewise.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    const std::shared_ptr<TypeEnumeration> _type;
    const std::shared_ptr<TypeEnumerationCase> _case;
    const uint64_t _hash;
};

} // namespace Korvid
