#pragma once

#include "Korvid_UUId.h"
#include "Korvid_Value.h"
#include "Korvid_ValueXArrayLayout.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korvid {

class TypeXArray;
class ValueVector;

// The xarray value (code 24): a sequence whose places are named by UUId
// positions that keep their identity while the sequence changes around them,
// so recorded mutations can name the place they act on. Positions are never
// taken out of the list; the nil UUId is the end position and stays last.
// A position is live when it is listed, not disabled and holds a value; the
// elements are the live values in list order. Stored values are shared
// objects, only `copy` makes new ones.
class ValueXArray final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    using Item = std::pair<UUId, std::shared_ptr<Value>>;

    ValueXArray(Private, std::shared_ptr<TypeXArray>&& typeXArray);
    ~ValueXArray() override;

    // Only the end position, nothing disabled, no values.
    static std::shared_ptr<ValueXArray> make(std::shared_ptr<TypeXArray> typeXArray);
    static std::shared_ptr<ValueXArray> cast(const std::shared_ptr<Value>& value);

    // Same positions and disabled positions; every stored value copied,
    // live or not.
    std::shared_ptr<ValueXArray> copy() const;
    // vector<T> of the live values (the objects themselves), generic storage.
    std::shared_ptr<ValueVector> toVector() const;
    // Copies of the lists; the values map shares the stored objects.
    ValueXArrayLayout layout() const;
    // Installs all three members at once, unchecked.
    void rebuild(ValueXArrayLayout layout);

    const std::shared_ptr<TypeXArray>& typeXArray() const { return _typeXArray; }

    // The whole list, end position, disabled and valueless positions included.
    const std::vector<UUId>& positions() const { return _positions; }
    bool hasPosition(const UUId& position) const;
    // The index in the whole list, not among the live positions.
    std::optional<uint64_t> index(const UUId& position) const;
    bool isDisabledPosition(const UUId& position) const;
    // The stored value or null; ContainerErrors 30 for a position not listed.
    std::shared_ptr<Value> at(const UUId& position) const;

    // By live index.
    std::optional<UUId> position(uint64_t index) const;
    std::shared_ptr<Value> at(uint64_t index) const;
    uint64_t size() const;
    std::vector<std::shared_ptr<Value>> values() const;
    std::vector<Item> items() const;
    // Null, then the value's type, then the search among the live values.
    bool contains(const std::shared_ptr<Value>& value) const;
    std::optional<UUId> positionOf(const std::shared_ptr<Value>& value) const;

    // Each checks in order and changes nothing on a failure.
    // `beforePosition` absent (30), then `newPosition` present (31).
    void insertPosition(const UUId& beforePosition, const UUId& newPosition);
    // Null, the element type, then a listed position (30).
    void set(const UUId& position, std::shared_ptr<Value> value);
    // Null, the element type, `newPosition` present (31), `beforePosition`
    // absent (30); returns `newPosition`.
    UUId insert(const UUId& beforePosition, std::shared_ptr<Value> value, const UUId& newPosition);
    UUId insert(const UUId& beforePosition, std::shared_ptr<Value> value);
    // Before the end position, at a new position, which is returned.
    UUId append(std::shared_ptr<Value> value);
    // Appends the vector's elements in order; a failure keeps those already
    // appended.
    void extend(const std::shared_ptr<ValueVector>& vector);
    // Erases the stored value; the position stays. Valueless or disabled
    // positions are no failure.
    void remove(const UUId& position);
    // Erases the value for good; the end position is refused.
    void disablePosition(const UUId& position);

    TypeCode typeCode() const override { return TypeCode::XArray; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "[" live values ", "-joined "]".
    std::string representation() const override;
    // Live values of a polymorphic element type are written by their own
    // description.
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    // The live values only, as the vector `toVector` gives would hash.
    uint64_t hash() const override;
    // The whole layout: positions, disabled positions and stored values.
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Type runtime ids, then the positions, the disabled positions and the
    // stored values, each lexicographically.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    // Calls `visit(position, value)` for each live position in list order
    // until it returns false.
    template <class F>
    void walkLive(F&& visit) const;
    void checkValue(const std::string& function, const std::shared_ptr<Value>& value) const;
    void checkListed(const std::string& function, const UUId& position) const;
    std::string elements(Texts texts, const NameSpace* nameSpace) const;

    // What a walk needs to know of a listed position: its stored value
    // (an entry of `_values`, or null) and whether it is disabled, kept in
    // step with `_values` and `_disabledPositions` by every change.
    struct Listed {
        const std::shared_ptr<Value>* value = nullptr;
        bool disabled = false;
    };
    // Room for one more entry of the list and of the states, taken before
    // anything changes, so that inserting them cannot fail.
    void roomForOnePosition();

    std::shared_ptr<TypeXArray> _typeXArray;
    std::vector<UUId> _positions;
    // The listed positions again, for lookups in constant time; a rebuilt
    // list may name a position twice, which the flag records.
    std::unordered_map<UUId, Listed> _listed;
    bool _listedTwice = false;
    // The state of each entry of `_positions`, at the same index: a walk
    // down the list reads it without looking the position up.
    std::vector<const Listed*> _states;
    std::set<UUId> _disabledPositions;
    std::map<UUId, std::shared_ptr<Value>> _values;
};

} // namespace Korvid
