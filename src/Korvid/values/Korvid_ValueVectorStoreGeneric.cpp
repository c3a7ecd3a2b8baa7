/*
 * Keeps a vector's elements as shared pointers in one std::vector, so storing and reading pass on
 * the value objects themselves. New element objects are made in two places: copying goes through
 * Value::copy, and growing by resize goes through Value::create with the element type held in
 * _typeVector. The destructor asks the same type how the elements must be let go. Positions and
 * element types are not checked here, so a caller has to check them first; an index past the end
 * would be undefined behaviour.
 */
#include "Korvid_ValueVectorStoreGeneric.h"

#include "Korvid_TypeHelper.h"
#include "Korvid_TypeVector.h"
#include "Korvid_Value.h"

#include <new>
#include <utility>

namespace Korvid {

ValueVectorStoreGeneric::ValueVectorStoreGeneric(Private, std::shared_ptr<TypeVector>&& typeVector)
    : _typeVector(std::move(typeVector)) {}

ValueVectorStoreGeneric::~ValueVectorStoreGeneric() {
    if (!Value::holdsValues(_typeVector->elementType()->typeCode()))
        return;
    // The scope ends with this body, before the members are destroyed, so _values is still whole
    // while its elements are handed over one by one.
    Value::ReleaseScope scope;
    for (auto& value : _values)
        scope.release(value);
}

std::shared_ptr<ValueVectorStoreGeneric> ValueVectorStoreGeneric::make(std::shared_ptr<TypeVector> typeVector) {
    return std::make_shared<ValueVectorStoreGeneric>(Private{}, std::move(typeVector));
}

std::shared_ptr<ValueVectorStoring> ValueVectorStoreGeneric::copy() const {
    auto store = make(_typeVector);
    store->_values.reserve(_values.size());
    for (const auto& value : _values)
        store->_values.push_back(Value::copy(value));
    return store;
}

void ValueVectorStoreGeneric::set(uint64_t position, const std::shared_ptr<Value>& value) {
    _values[position] = value;
}

std::shared_ptr<Value> ValueVectorStoreGeneric::at(uint64_t position) const { return _values[position]; }

void ValueVectorStoreGeneric::append(std::shared_ptr<Value> value) { _values.push_back(std::move(value)); }

void ValueVectorStoreGeneric::insert(uint64_t position, const std::shared_ptr<Value>& value) {
    _values.insert(_values.begin() + static_cast<std::ptrdiff_t>(position), value);
}

void ValueVectorStoreGeneric::extend(const ValueVectorStoring& other) {
    // The cast is unchecked: `other` must be a generic store too.
    const auto& theirs = static_cast<const ValueVectorStoreGeneric&>(other);
    if (&theirs == this) {
        // Appending from the array being grown would read moved storage.
        const std::vector<std::shared_ptr<Value>> own = _values;
        _values.insert(_values.end(), own.begin(), own.end());
        return;
    }
    _values.insert(_values.end(), theirs._values.begin(), theirs._values.end());
}

std::shared_ptr<Value> ValueVectorStoreGeneric::pop(uint64_t position) {
    // Moving the pointer out first keeps the element alive; erase then closes the gap, so popping
    // 1 from [a, b, c] returns b and leaves [a, c].
    auto value = std::move(_values[position]);
    _values.erase(_values.begin() + static_cast<std::ptrdiff_t>(position));
    return value;
}

void ValueVectorStoreGeneric::clear() { _values.clear(); }

void ValueVectorStoreGeneric::resize(uint64_t size) {
    const uint64_t current = _values.size();
    if (size <= current) {
        _values.resize(size);
        return;
    }
    const uint64_t added = size - current;
    const auto& elementType = _typeVector->elementType();
    auto first = Value::create(elementType);
    if (TypeHelper::isPrimitive(elementType->typeCode())) {
        _values.resize(size, first);
        return;
    }
    // Every default is made before the store grows, so a failure leaves it
    // as it was.
    std::vector<std::shared_ptr<Value>> fresh;
    fresh.reserve(added);
    fresh.push_back(std::move(first));
    // Starts at 1 because `first` already fills one slot: growing from 2 to 5 elements gives added
    // = 3 and two more creations here.
    for (uint64_t i = 1; i < added; ++i)
        fresh.push_back(Value::create(elementType));
    _values.insert(_values.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

std::optional<uint64_t> ValueVectorStoreGeneric::find(const std::shared_ptr<Value>& value) const {
    // Scans from the front and stops at the first match, so among duplicates the lowest position
    // is returned.
    for (uint64_t i = 0; i < _values.size(); ++i)
        if (_values[i]->equal(value))
            return i;
    return std::nullopt;
}

void ValueVectorStoreGeneric::reserve(uint64_t count) {
    _values.reserve(count);
}

void ValueVectorStoreGeneric::shrinkToFit() {
    try {
        _values.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        // Keeping the larger array is as good as the smaller one.
    }
}

void ValueVectorStoreGeneric::exchange(uint64_t first, uint64_t second) {
    // Swaps only the two pointers; the value objects stay where they are.
    std::swap(_values[first], _values[second]);
}

} // namespace Korvid
