#pragma once

#include "Korvid_Type.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class TypeVector;

// mat<T, columns, rows> (code 18): columns times rows numbers of one numeric kind.
class TypeMat : public Type {
public:
    ~TypeMat() override;

    // Refuses an element that is not numeric (notNumeric) and counts whose
    // product or bytes exceed 2^63 - 1 (GeneralErrors).
    static std::shared_ptr<TypeMat> make(const std::shared_ptr<Type>& elementType, uint64_t columns, uint64_t rows);
    static std::shared_ptr<TypeMat> cast(const std::shared_ptr<Type>& type);

    // mat<double, 4, 3>: the columns, then the rows.
    std::string representationIn(const NameSpace& nameSpace) const override;

    const std::shared_ptr<Type>& elementType() const { return _elementType; }
    uint64_t columns() const { return _columns; }
    uint64_t rows() const { return _rows; }
    // columns times rows, unguarded 64-bit product.
    uint64_t count() const { return _columns * _rows; }
    // vector<T>; not part of the id.
    const std::shared_ptr<TypeVector>& elementsType() const { return _elementsType; }

private:
    TypeMat(std::shared_ptr<Type> elementType, uint64_t columns, uint64_t rows,
            std::shared_ptr<TypeVector> elementsType, const UUId& runtimeId);

    std::shared_ptr<Type> _elementType;
    uint64_t _columns;
    uint64_t _rows;
    std::shared_ptr<TypeVector> _elementsType;
};

} // namespace Korvid
