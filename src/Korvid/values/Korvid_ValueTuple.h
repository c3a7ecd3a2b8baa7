#pragma once

#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class TypeTuple;

// The tuple value (code 19): one member per member type of its tuple type,
// read and replaced by position; the member count never changes. Members are
// shared: `at` hands out the member itself and `set` stores the given value.
class ValueTuple final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    using Values = std::vector<std::shared_ptr<Value>>;

    ValueTuple(Private, std::shared_ptr<TypeTuple>&& typeTuple, Values&& values);
    ~ValueTuple() override;

    // Unchecked: the caller passes one member of each member type, in order.
    static std::shared_ptr<ValueTuple> make(std::shared_ptr<TypeTuple> typeTuple, Values values);
    // The type is built from the members' own types; TypeTuple::make's
    // refusals propagate.
    static std::shared_ptr<ValueTuple> make(Values values);
    static std::shared_ptr<ValueTuple> cast(const std::shared_ptr<Value>& value);

    std::shared_ptr<ValueTuple> copy() const;

    const std::shared_ptr<TypeTuple>& typeTuple() const { return _typeTuple; }
    uint64_t size() const { return _values.size(); }
    bool empty() const { return _values.empty(); }
    bool isAValidIndex(uint64_t index) const { return index < size(); }

    // Index errors are ContainerErrors -2 under `function`.
    void checkIndex(const std::string& function, uint64_t index) const;
    std::shared_ptr<Value> at(uint64_t index) const;
    // Checks the index, then the value (null, then its type against the
    // member type); a failure changes nothing.
    void set(uint64_t index, std::shared_ptr<Value> value);
    // A deep copy whose member at `index` is `value` itself; this tuple stays
    // as it is. The checks of `set`.
    std::shared_ptr<ValueTuple> replace(uint64_t index, std::shared_ptr<Value> value) const;

    TypeCode typeCode() const override { return TypeCode::Tuple; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "(" members ", "-joined ")".
    std::string representation() const override;
    // Members declared polymorphic are written by their own description.
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Type runtime ids first, then member by member.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    void checkMember(const std::string& function, uint64_t index, const std::shared_ptr<Value>& value) const;
    std::string members(Texts texts, const NameSpace* nameSpace) const;

    std::shared_ptr<TypeTuple> _typeTuple;
    Values _values;
};

} // namespace Korvid
