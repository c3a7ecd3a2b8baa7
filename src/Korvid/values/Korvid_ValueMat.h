#pragma once

#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class NumericArray;
class TypeMat;
class ValueVector;

// The mat value (code 18): the columns x rows components of its
// mat<T, columns, rows> in a NumericArray, column by column: (column, row)
// lives at flat index row + column * rows. A flat index names column
// index / rows and row index % rows; with no rows, column 0 and row index.
class ValueMat final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueMat(Private, std::shared_ptr<TypeMat>&& typeMat, std::shared_ptr<NumericArray>&& numericArray, bool identity);
    ~ValueMat() override;

    // The identity: ones on the leading diagonal, zeros elsewhere; the
    // default of a mat type.
    static std::shared_ptr<ValueMat> make(std::shared_ptr<TypeMat> typeMat);
    // Over the given array, unchecked; `identity` writes ones on the diagonal.
    static std::shared_ptr<ValueMat> make(std::shared_ptr<TypeMat> typeMat, std::shared_ptr<NumericArray> numericArray,
                                          bool identity);
    static std::shared_ptr<ValueMat> cast(const std::shared_ptr<Value>& value);

    // Same type, an independent copy of the components as they are.
    std::shared_ptr<ValueMat> copy() const;

    const std::shared_ptr<TypeMat>& typeMat() const { return _typeMat; }
    const std::shared_ptr<NumericArray>& numericArray() const { return _numericArray; }
    TypeCode elementTypeCode() const { return static_cast<TypeCode>(_elementTypeCode); }
    // TypeErrors 51 under `function` unless the components are of `code`.
    void checkElementType(const std::string& function, TypeCode code) const;

    uint64_t size() const;
    bool isAValidIndex(uint64_t index) const;
    bool isAValidIndex(uint64_t column, uint64_t row) const;
    // A new scalar per call; out of range is ContainerErrors -2 naming
    // (column, row), the split one for a flat index.
    std::shared_ptr<Value> at(uint64_t column, uint64_t row) const;
    std::shared_ptr<Value> at(uint64_t index) const;
    // Null, then the element type, then the range.
    void set(uint64_t column, uint64_t row, const std::shared_ptr<Value>& value);
    void set(uint64_t index, const std::shared_ptr<Value>& value);

    // vector<T> of the components in column-major order, generic storage.
    std::shared_ptr<ValueVector> toVector() const;

    TypeCode typeCode() const override { return TypeCode::Mat; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "[" columns ", "-joined "]", a column "(" its rows ", "-joined ")".
    std::string representation() const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    // The components' hash; the type does not enter it.
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Type runtime ids first, then the components.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    struct Cell {
        uint64_t column;
        uint64_t row;
    };
    Cell split(uint64_t index) const;
    void checkCell(const std::string& function, uint64_t column, uint64_t row) const;

    std::shared_ptr<TypeMat> _typeMat;
    uint8_t _elementTypeCode;
    std::shared_ptr<NumericArray> _numericArray;
};

} // namespace Korvid
