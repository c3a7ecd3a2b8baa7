#pragma once

#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class NumericArray;
class TypeVec;
class ValueVector;

// The vec value (code 17): the fixed number of components of its vec<T, n>,
// kept natively in a NumericArray. Index, null and type errors come from the
// array and carry its component.
class ValueVec final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueVec(Private, std::shared_ptr<TypeVec>&& typeVec, std::shared_ptr<NumericArray>&& numericArray);
    ~ValueVec() override;

    // Every component zero: the default of a vec type.
    static std::shared_ptr<ValueVec> make(std::shared_ptr<TypeVec> typeVec);
    // Over the given array, unchecked: the caller passes `size` components
    // of the element type.
    static std::shared_ptr<ValueVec> make(std::shared_ptr<TypeVec> typeVec, std::shared_ptr<NumericArray> numericArray);
    static std::shared_ptr<ValueVec> cast(const std::shared_ptr<Value>& value);

    // Same type, an independent copy of the components.
    std::shared_ptr<ValueVec> copy() const;

    const std::shared_ptr<TypeVec>& typeVec() const { return _typeVec; }
    const std::shared_ptr<NumericArray>& numericArray() const { return _numericArray; }

    uint64_t size() const;
    bool isAValidIndex(uint64_t index) const;
    // A new scalar per call.
    std::shared_ptr<Value> at(uint64_t index) const;
    void set(uint64_t index, const std::shared_ptr<Value>& value);

    // vector<T> of the components in order, generic storage.
    std::shared_ptr<ValueVector> toVector() const;

    TypeCode typeCode() const override { return TypeCode::Vec; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "(" components ", "-joined ")".
    std::string representation() const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    // The components' hash; the type does not enter it.
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Type runtime ids first (not the length), then the components.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    std::shared_ptr<TypeVec> _typeVec;
    std::shared_ptr<NumericArray> _numericArray;
};

} // namespace Korvid
