#pragma once

#include "Korvid_Type.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class TypeVector;

// vec<T, size> (code 17): exactly `size` numbers of one numeric kind.
class TypeVec : public Type {
public:
    ~TypeVec() override;

    // Refuses an element that is not numeric (notNumeric) and a size whose
    // bytes exceed 2^63 - 1 (GeneralErrors).
    static std::shared_ptr<TypeVec> make(const std::shared_ptr<Type>& elementType, uint64_t size);
    static std::shared_ptr<TypeVec> cast(const std::shared_ptr<Type>& type);

    // vec<float, 3>
    std::string representationIn(const NameSpace& nameSpace) const override;

    const std::shared_ptr<Type>& elementType() const { return _elementType; }
    uint64_t size() const { return _size; }
    // vector<T>; not part of the id.
    const std::shared_ptr<TypeVector>& elementsType() const { return _elementsType; }

private:
    TypeVec(std::shared_ptr<Type> elementType, uint64_t size, std::shared_ptr<TypeVector> elementsType,
            const UUId& runtimeId);

    std::shared_ptr<Type> _elementType;
    uint64_t _size;
    std::shared_ptr<TypeVector> _elementsType;
};

} // namespace Korvid
