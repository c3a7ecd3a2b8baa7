#pragma once

#include "Korvid_Value.h"
#include "Korvid_ValueLess.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Korvid {

class TypeSet;
class ValueVector;

// The set value (code 22): distinct elements of the element type of its
// set<T>, kept in ascending order of compare. Values entering from outside
// (`add`, `extend`) are stored as deep copies; the set operations and `copy`
// share the element objects of their operands. Elements are never changed
// in place, so sharing them between sets is safe.
class ValueSet final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    using Elements = std::set<std::shared_ptr<Value>, ValueLess>;

    ValueSet(Private, std::shared_ptr<TypeSet>&& typeSet);
    ~ValueSet() override;

    // An empty set.
    static std::shared_ptr<ValueSet> make(std::shared_ptr<TypeSet> typeSet);
    static std::shared_ptr<ValueSet> cast(const std::shared_ptr<Value>& value);

    // Same type, the very element objects.
    std::shared_ptr<ValueSet> copy() const;
    // A generic vector<T> of deep copies of the elements, ascending.
    std::shared_ptr<ValueVector> elementVector() const;

    const std::shared_ptr<TypeSet>& typeSet() const { return _typeSet; }
    // Ascending; for walking without changing the set.
    const Elements& elements() const { return _elements; }
    // Counts the elements inserted and removed since the set was made: a
    // walker that kept a position compares it to know the position still
    // stands.
    uint64_t modifications() const { return _modifications; }

    uint64_t size() const { return _elements.size(); }
    bool empty() const { return _elements.empty(); }
    bool contains(const std::shared_ptr<Value>& value) const;
    // The number of elements before the one equal to `value`.
    std::optional<uint64_t> index(const std::shared_ptr<Value>& value) const;
    // Empty, then out of range; position 0 is the smallest.
    std::shared_ptr<Value> at(uint64_t index) const;
    std::shared_ptr<Value> min() const;
    std::shared_ptr<Value> max() const;
    bool isSubset(const std::shared_ptr<ValueSet>& other) const;
    bool isSuperset(const std::shared_ptr<ValueSet>& other) const;
    bool isDisjoint(const std::shared_ptr<ValueSet>& other) const;

    // Null, then the element type; a held equal element stays in place.
    void add(const std::shared_ptr<Value>& value);
    // `add` of every element in vector order; stops at the first refusal.
    void extend(const std::shared_ptr<ValueVector>& vector);
    // ContainerErrors -1 when no element is equal to `value`.
    void remove(const std::shared_ptr<Value>& value);
    void discard(const std::shared_ptr<Value>& value);
    std::shared_ptr<Value> pop();
    std::shared_ptr<Value> popMax();
    void clear();

    // The two-set operations refuse a null operand, then an operand of
    // another set type (TypeErrors 110), before anything is computed.
    void unionUpdate(const std::shared_ptr<ValueSet>& other);
    void intersectionUpdate(const std::shared_ptr<ValueSet>& other);
    void differenceUpdate(const std::shared_ptr<ValueSet>& other);
    void symmetricDifferenceUpdate(const std::shared_ptr<ValueSet>& other);
    // Where two elements are equal, union and intersection keep this set's.
    std::shared_ptr<ValueSet> union_(const std::shared_ptr<ValueSet>& other) const;
    std::shared_ptr<ValueSet> intersection(const std::shared_ptr<ValueSet>& other) const;
    std::shared_ptr<ValueSet> difference(const std::shared_ptr<ValueSet>& other) const;
    std::shared_ptr<ValueSet> symmetricDifference(const std::shared_ptr<ValueSet>& other) const;

    // ContainerErrors -2 under `function`.
    void checkNotEmpty(const std::string& function) const;
    static bool isAValidIndex(uint64_t index, uint64_t size) { return index < size; }
    static void checkIndex(const std::string& function, uint64_t index, uint64_t size);

    TypeCode typeCode() const override { return TypeCode::Set; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "{" elements ", "-joined "}".
    std::string representation() const override;
    // Elements of a polymorphic element type are written by their own
    // description.
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Type runtime ids, then size (the smaller first), then element by element.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    enum class Merge { Union, Intersection, Difference, SymmetricDifference };
    static Elements merged(Merge merge, const Elements& ours, const Elements& theirs);

    void checkValue(const std::string& function, const std::shared_ptr<Value>& value) const;
    void checkOperand(const std::string& function, const std::shared_ptr<ValueSet>& other) const;
    Elements::const_iterator find(const std::shared_ptr<Value>& value) const;
    std::shared_ptr<ValueSet> made(Elements&& elements) const;

    std::string texts(Texts texts, const NameSpace* nameSpace) const;

    std::shared_ptr<TypeSet> _typeSet;
    Elements _elements;
    uint64_t _modifications = 0;
};

} // namespace Korvid
