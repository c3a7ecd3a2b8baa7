#pragma once

#include "Korvid_ValueVectorStoring.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Korvid {

class TypeVector;

// The vector store that keeps every element as a shared value object: what
// is stored is the very object given, what is read is the stored object.
class ValueVectorStoreGeneric final : public ValueVectorStoring {
    struct Private {
        explicit Private() = default;
    };
    // Makes a vector and its store in one allocation.
    friend class ValueVector;

public:
    ValueVectorStoreGeneric(Private, std::shared_ptr<TypeVector>&& typeVector);
    ~ValueVectorStoreGeneric() override;

    static std::shared_ptr<ValueVectorStoreGeneric> make(std::shared_ptr<TypeVector> typeVector);

    std::shared_ptr<ValueVectorStoring> copy() const override;
    void set(uint64_t position, const std::shared_ptr<Value>& value) override;
    std::shared_ptr<Value> at(uint64_t position) const override;
    const std::shared_ptr<Value>* heldElements() const override { return _values.data(); }
    void append(std::shared_ptr<Value> value) override;
    // The elements as given, in place of the ones held: for readers that
    // made them all at once (the vector's checks are theirs to make).
    void assign(std::vector<std::shared_ptr<Value>>&& values) { _values = std::move(values); }
    void insert(uint64_t position, const std::shared_ptr<Value>& value) override;
    // The element objects end up shared by both stores.
    void extend(const ValueVectorStoring& other) override;
    std::shared_ptr<Value> pop(uint64_t position) override;
    void clear() override;
    // A primitive default is one object shared by every new slot; any other
    // default is made anew for each slot.
    void resize(uint64_t size) override;
    // The first element `equal` to `value`, the element as receiver.
    std::optional<uint64_t> find(const std::shared_ptr<Value>& value) const override;
    bool empty() const override { return _values.empty(); }
    uint64_t size() const override { return _values.size(); }
    void reserve(uint64_t count) override;
    uint64_t capacity() const override { return _values.capacity(); }
    void shrinkToFit() override;
    void exchange(uint64_t first, uint64_t second) override;

private:
    std::shared_ptr<TypeVector> _typeVector;
    // std::vector grows to size + max(size, added), the growth this store
    // promises.
    std::vector<std::shared_ptr<Value>> _values;
};

} // namespace Korvid
