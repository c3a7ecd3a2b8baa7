#pragma once

#include "Korvid_Value.h"
#include "Korvid_ValueRun.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Korvid {

class TypeStructure;

// The struct value (code 28): one value per field of its structure type, in
// declaration order. Mutable in place: `set` replaces a field's value, and
// containers held in fields change through the objects `at` hands out.
// Field values are stored and handed out as they are, never copied.
class ValueStructure final : public Value {
    struct Private {
        explicit Private() = default;
    };

    // The structure and its field values in one allocation.
    template <std::size_t Count>
    struct WithFields;

public:
    // Runs of structures of up to eight fields, which a reader keeps from
    // value to value (see ValueRun::ensureRoom).
    struct RunsKept;
    using Runs = ValueRunsOf<RunsKept>;

    // `values` (`count` of them) are held by whoever holds the structure.
    ValueStructure(Private, std::shared_ptr<TypeStructure>&& type, std::shared_ptr<Value>* values, uint64_t count);
    ~ValueStructure() override;

    // Each field holds a deep copy of its declared default, or the default
    // value of its type.
    static std::shared_ptr<ValueStructure> make(std::shared_ptr<TypeStructure> type);
    // One value per field, in the fields' order, of the fields' types, stored
    // as they are: no default is made only to be replaced.
    static std::shared_ptr<ValueStructure> make(std::shared_ptr<TypeStructure> type,
                                                std::vector<std::shared_ptr<Value>> values);
    // The same, the values moved out of the `count` slots from `values`.
    static std::shared_ptr<ValueStructure> make(std::shared_ptr<TypeStructure> type, std::shared_ptr<Value>* values,
                                                uint64_t count);
    // The same, made in `runs` when it has up to eight fields.
    static std::shared_ptr<Value> make(std::shared_ptr<TypeStructure> type, std::shared_ptr<Value>* values,
                                       uint64_t count, Runs& runs);
    static std::shared_ptr<ValueStructure> cast(const std::shared_ptr<Value>& value);

    const std::shared_ptr<TypeStructure>& typeStructure() const { return _type; }

    // The same type, every field value deep-copied.
    std::shared_ptr<ValueStructure> copy() const;
    // The stored value itself; an undeclared name raises TypeErrors 41.
    std::shared_ptr<Value> at(const std::string& fieldName) const;
    // The stored value of the field at that index (below the field count).
    const std::shared_ptr<Value>& atIndex(uint64_t index) const { return _values[index]; }
    // Every field's stored value, in declaration order.
    std::span<const std::shared_ptr<Value>> fieldValues() const { return {_values, _count}; }
    // Checks the null, the field name and then the type, and stores `value`
    // itself; a refusal leaves the field as it was.
    void set(const std::string& fieldName, std::shared_ptr<Value> value);

    TypeCode typeCode() const override { return TypeCode::Structure; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "{x=1, y=2}".
    std::string representation() const override;
    // Field values described from the structure's own name space, then ":"
    // and the type's representation.
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    // Computed on every call: fields change.
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Type runtime ids, then the fields in declaration order.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    std::string fieldsText(const NameSpace* nameSpace) const;

    template <std::size_t Count>
    static std::shared_ptr<ValueStructure> makeWith(std::shared_ptr<TypeStructure>&& type,
                                                    std::shared_ptr<Value>* values, uint64_t count);

    const std::shared_ptr<TypeStructure> _type;
    // In the allocation of the structure, or of its spill for many fields.
    std::shared_ptr<Value>* const _values;
    const uint64_t _count;
};

} // namespace Korvid
