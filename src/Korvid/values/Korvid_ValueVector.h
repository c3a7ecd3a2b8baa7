#pragma once

#include "Korvid_Value.h"
#include "Korvid_ValueRun.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Korvid {

class StreamCodecInstancing;
class TypeVector;
class ValueVectorStoring;

// The vector value (code 21): a growable list of elements of the element
// type of its vector<T>, addressed from 0. The vector makes every check and
// keeps its elements in a store of its own: a generic one sharing the value
// objects it is given and hands out, or a packed one keeping only their
// encodings and decoding a new value on every read.
class ValueVector final : public Value {
    struct Private {
        explicit Private() = default;
    };
    struct WithGenericStore;

public:
    // Runs of vectors with the generic store, which a reader keeps from
    // value to value (see ValueRun::ensureRoom).
    struct RunsKept;
    using Runs = ValueRunsOf<RunsKept>;

    ValueVector(Private, std::shared_ptr<TypeVector>&& typeVector, std::shared_ptr<ValueVectorStoring>&& storage);
    ~ValueVector() override;

    // An empty vector. `packSized` asks for the packed store in `codec`'s
    // encoding; it is taken when the element type has a fixed encoded size
    // that is not zero (elements of no bytes, and a missing codec, keep the
    // generic store).
    static std::shared_ptr<ValueVector> make(std::shared_ptr<TypeVector> typeVector, bool packSized,
                                             const std::shared_ptr<StreamCodecInstancing>& codec);
    // An empty vector with the generic store, made in `runs`.
    static std::shared_ptr<ValueVector> make(std::shared_ptr<TypeVector> typeVector, Runs& runs);
    static std::shared_ptr<ValueVector> cast(const std::shared_ptr<Value>& value);

    // Same type, same store kind, every element copied.
    std::shared_ptr<ValueVector> copy() const;

    const std::shared_ptr<TypeVector>& typeVector() const { return _typeVector; }
    bool isPackSized() const;
    // The store, for the value reader to fill a packed one in one piece.
    // By reference only: the generic store of a vector lives inside the
    // vector's own allocation, so no share of it may outlive the vector.
    ValueVectorStoring& storage() const { return *_storage; }

    uint64_t size() const;
    bool empty() const;
    uint64_t capacity() const;
    void reserve(uint64_t count);
    void shrinkToFit();
    void clear();
    // New positions hold the element type's default value.
    void resize(uint64_t size);

    bool isAValidIndex(uint64_t position) const { return position < size(); }
    bool isAValidInsertIndex(uint64_t position) const { return position <= size(); }
    static bool isAValidIndex(uint64_t position, uint64_t size) { return position < size; }
    static bool isAValidInsertIndex(uint64_t position, uint64_t size) { return position <= size; }
    // ContainerErrors -2 under `function`.
    void checkNotEmpty(const std::string& function) const;
    static void checkIndex(const std::string& function, uint64_t position, uint64_t size);
    static void checkInsertIndex(const std::string& function, uint64_t position, uint64_t size);

    // Empty, then out of range.
    std::shared_ptr<Value> at(uint64_t position) const;
    // The `size()` element objects themselves, for a reader that takes no
    // share of them, while the vector does not change; null for a packed
    // store, whose reads decode anew (and may be null when empty).
    const std::shared_ptr<Value>* heldElements() const;
    std::shared_ptr<Value> front() const;
    std::shared_ptr<Value> back() const;
    // Empty, out of range, null, then the element type.
    void set(uint64_t position, std::shared_ptr<Value> value);
    void append(std::shared_ptr<Value> value);
    // `position` = size appends; inserting at 0 into an empty vector works.
    void insert(uint64_t position, std::shared_ptr<Value> value);
    // Another vector of the same vector type (this one included): its
    // elements appended in order.
    void extend(const std::shared_ptr<ValueVector>& other);
    std::shared_ptr<Value> pop(uint64_t position);
    // The first element equal to `value`; ContainerErrors 20 when none.
    void remove(const std::shared_ptr<Value>& value);
    std::optional<uint64_t> index(const std::shared_ptr<Value>& value) const;
    // The elements that `value` (as receiver) finds `equal`.
    uint64_t count(const std::shared_ptr<Value>& value) const;
    void exchange(uint64_t first, uint64_t second);

    TypeCode typeCode() const override { return TypeCode::Vector; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "[" elements ", "-joined "]".
    std::string representation() const override;
    // Elements of a polymorphic element type are written by their own
    // description.
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Type runtime ids, then size (the shorter first), then element by element.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    void checkValue(const std::string& function, const std::shared_ptr<Value>& value) const;
    std::string elements(Texts texts, const NameSpace* nameSpace) const;

    std::shared_ptr<TypeVector> _typeVector;
    std::shared_ptr<ValueVectorStoring> _storage;
};

} // namespace Korvid
