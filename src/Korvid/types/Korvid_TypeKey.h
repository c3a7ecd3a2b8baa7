#pragma once

#include "Korvid_Type.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>

namespace Korvid {

// key<C> (code 29): a value of it names one instance of a concept. C is a
// concept, a club or any_concept, the only place these kinds may appear as a
// type parameter.
class TypeKey : public Type {
public:
    // Use make; public only for std::make_shared.
    TypeKey(const UUId& runtimeId, std::shared_ptr<Type> elementType);
    ~TypeKey() override;

    // "key<" + the element's representationIn the same name space + ">".
    std::string representationIn(const NameSpace& nameSpace) const override;

    // A new key type; an element that is not concept-like raises
    // TypeErrors::expectedConceptLike.
    static std::shared_ptr<TypeKey> make(const std::shared_ptr<Type>& elementType);
    // Raises TypeErrors::kindMismatch unless the code is key.
    static std::shared_ptr<TypeKey> cast(const std::shared_ptr<Type>& type);

    const std::shared_ptr<Type>& elementType() const { return _elementType; }

    // Exactly one of the three holds.
    bool isConcept() const { return _elementType->typeCode() == TypeCode::Concept; }
    bool isClub() const { return _elementType->typeCode() == TypeCode::Club; }
    bool isAnyConcept() const { return _elementType->typeCode() == TypeCode::AnyConcept; }

private:
    std::shared_ptr<Type> _elementType;
};

} // namespace Korvid
