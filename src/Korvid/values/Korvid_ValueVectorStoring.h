#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace Korvid {

class Value;

// The store behind a vector value. The vector makes every check (positions,
// null values, element types); a store only holds the elements and carries
// out the list operations on positions already known to be valid: below the
// size, or at most the size for `insert`.
class ValueVectorStoring {
public:
    ValueVectorStoring(const ValueVectorStoring&) = delete;
    ValueVectorStoring& operator=(const ValueVectorStoring&) = delete;

    virtual ~ValueVectorStoring();

    // A store of the same kind holding deep copies of the elements.
    virtual std::shared_ptr<ValueVectorStoring> copy() const = 0;
    virtual void set(uint64_t position, const std::shared_ptr<Value>& value) = 0;
    virtual std::shared_ptr<Value> at(uint64_t position) const = 0;
    // The element objects in order, where the store keeps them as objects;
    // null where a read makes each anew (or there is none).
    virtual const std::shared_ptr<Value>* heldElements() const { return nullptr; }
    // Taken by value: a moved-in element costs no count of references.
    virtual void append(std::shared_ptr<Value> value) = 0;
    // Before the element at `position`; the size appends.
    virtual void insert(uint64_t position, const std::shared_ptr<Value>& value) = 0;
    // Appends every element of `other`, a store of the same kind and vector
    // type (possibly this very store).
    virtual void extend(const ValueVectorStoring& other) = 0;
    virtual std::shared_ptr<Value> pop(uint64_t position) = 0;
    // Keeps the capacity.
    virtual void clear() = 0;
    // New positions hold the element type's default value.
    virtual void resize(uint64_t size) = 0;
    virtual std::optional<uint64_t> find(const std::shared_ptr<Value>& value) const = 0;
    virtual bool empty() const = 0;
    virtual uint64_t size() const = 0;
    // Exactly `count`, when that exceeds the capacity.
    virtual void reserve(uint64_t count) = 0;
    virtual uint64_t capacity() const = 0;
    // Silent when the smaller allocation fails.
    virtual void shrinkToFit() = 0;
    virtual void exchange(uint64_t first, uint64_t second) = 0;

protected:
    ValueVectorStoring() = default;
};

} // namespace Korvid
