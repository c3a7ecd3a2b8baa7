#pragma once

#include "Korvid_Value.h"
#include "Korvid_ValueLess.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Korvid {

class TypeMap;
class ValueSet;
class ValueTuple;
class ValueVector;

// The map value (code 23): entries of a key of the key type and a value of
// the element type of its map<K, V>, no two keys equal, kept in ascending
// key order. A key entering from outside (`set`, `setDefault`) is stored as
// a deep copy, the value as given; `update` and `updateKeys` share the
// operand's objects. Keys are never changed in place; values may be, and
// such a change shows through every holder of the value object.
class ValueMap final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    using Entries = std::map<std::shared_ptr<Value>, std::shared_ptr<Value>, ValueLess>;

    ValueMap(Private, std::shared_ptr<TypeMap>&& typeMap);
    ~ValueMap() override;

    // An empty map.
    static std::shared_ptr<ValueMap> make(std::shared_ptr<TypeMap> typeMap);
    static std::shared_ptr<ValueMap> cast(const std::shared_ptr<Value>& value);

    // Same type, the very key objects, every value copied.
    std::shared_ptr<ValueMap> copy() const;
    // set<K> of deep copies of the keys.
    std::shared_ptr<ValueSet> keySet() const;
    // Generic vector<tuple<K, V>>: (copy of the key, the value) per entry.
    std::shared_ptr<ValueVector> itemVector() const;
    // Generic vector<V> of the values themselves, in key order.
    std::shared_ptr<ValueVector> valueVector() const;

    const std::shared_ptr<TypeMap>& typeMap() const { return _typeMap; }
    // Ascending key order; for walking without changing the map.
    const Entries& entries() const { return _entries; }
    // Counts the entries inserted and removed since the map was made: a
    // walker that kept a position compares it to know the position still
    // stands.
    uint64_t modifications() const { return _modifications; }

    uint64_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    bool contains(const std::shared_ptr<Value>& key) const;
    // ContainerErrors -1 when no entry has the key.
    std::shared_ptr<Value> at(const std::shared_ptr<Value>& key) const;
    // `defaultValue` may be null; when not, it must be of the element type,
    // whether the key is held or not.
    std::shared_ptr<Value> get(const std::shared_ptr<Value>& key,
                               const std::shared_ptr<Value>& defaultValue = nullptr) const;
    // A new tuple<K, V>: a copy of the held key and its value.
    std::shared_ptr<ValueTuple> entry(const std::shared_ptr<Value>& key) const;
    // The smallest and the largest key.
    std::shared_ptr<Value> min() const;
    std::shared_ptr<Value> max() const;

    // Null key, null value, key type, value type; then a held key takes the
    // value, a new key enters as a copy.
    void set(const std::shared_ptr<Value>& key, const std::shared_ptr<Value>& value);
    // For readers: an entry they made of the key and element types, entered
    // as `set` does with no check, and the key object kept as it is (no one
    // else holds it).
    void setMade(std::shared_ptr<Value> key, std::shared_ptr<Value> value);
    // `set` of the tuple's members 0 and 1.
    void setItem(const std::shared_ptr<ValueTuple>& item);
    // The held value when the key is held (nothing changes), else inserts
    // and returns `value`.
    std::shared_ptr<Value> setDefault(const std::shared_ptr<Value>& key, const std::shared_ptr<Value>& value);
    void remove(const std::shared_ptr<Value>& key);
    void discard(const std::shared_ptr<Value>& key);
    // An empty map is refused first, whatever the key.
    std::shared_ptr<Value> pop(const std::shared_ptr<Value>& key);
    // `defaultValue` is returned unchecked when the key is not held.
    std::shared_ptr<Value> pop(const std::shared_ptr<Value>& key, const std::shared_ptr<Value>& defaultValue);
    // Removes the entry of the smallest key: (copy of the key, the value).
    std::shared_ptr<ValueTuple> popItem();
    void clear();

    // The entries of another map of the same type; the map itself changes
    // nothing.
    void update(const std::shared_ptr<ValueMap>& other);
    // Only the entries of keys this map already holds.
    void updateKeys(const std::shared_ptr<ValueMap>& other);
    // Removes the entries of the set's elements; the set's element type must
    // be the key type.
    void discardKeys(const std::shared_ptr<ValueSet>& keys);

    // ContainerErrors -2 under `function`.
    void checkNotEmpty(const std::string& function) const;

    TypeCode typeCode() const override { return TypeCode::Map; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "{" key ": " value entries ", "-joined "}".
    std::string representation() const override;
    // Keys and values of a polymorphic declared type are written by their own
    // description.
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Type runtime ids, then size (the smaller first), then entry by entry,
    // each key before its value.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    void checkKey(const std::string& function, const std::shared_ptr<Value>& key) const;
    void checkElement(const std::string& function, const std::shared_ptr<Value>& value) const;
    void checkEntry(const std::string& function, const std::shared_ptr<Value>& key,
                    const std::shared_ptr<Value>& value) const;
    // False when the operand is this map: nothing to do.
    bool checkOperand(const std::string& function, const std::shared_ptr<ValueMap>& other) const;
    // The only ways entries enter and leave, so that each is counted.
    void emplace(Entries::const_iterator hint, std::shared_ptr<Value> key, std::shared_ptr<Value> value);
    void erase(Entries::const_iterator position);
    // `set` of checked operands; the key stored as a copy or as it is.
    void place(std::shared_ptr<Value> key, std::shared_ptr<Value> value, bool copyKey);
    Entries::iterator find(const std::shared_ptr<Value>& key);
    Entries::const_iterator find(const std::shared_ptr<Value>& key) const;
    std::shared_ptr<ValueTuple> item(const Entries::value_type& entry) const;

    std::string texts(Texts texts, const NameSpace* nameSpace) const;

    std::shared_ptr<TypeMap> _typeMap;
    Entries _entries;
    uint64_t _modifications = 0;
};

} // namespace Korvid
