#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>

namespace Korvid {

class TypeKey;

// The open type any_concept (code 32): any concept, as the element of a key.
// Not a scalar type, but a keyword type all the same: one object per process,
// its keyword for every text.
class TypeAnyConcept : public Type {
public:
    TypeAnyConcept(TypeName typeName, const UUId& runtimeId);
    ~TypeAnyConcept() override;

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;

    const TypeName& typeName() const { return _typeName; }

    static std::shared_ptr<TypeAnyConcept> instance();
    // The process-wide key<any_concept>, built on first use.
    static std::shared_ptr<TypeKey> keyType();

private:
    TypeName _typeName;
};

} // namespace Korvid
