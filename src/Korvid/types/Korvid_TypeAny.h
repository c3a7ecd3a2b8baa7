#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>

namespace Korvid {

// The open type any (code 25): a value of any type. Not a scalar type, but a
// keyword type all the same: one object per process, its keyword for every text.
class TypeAny : public Type {
public:
    TypeAny(TypeName typeName, const UUId& runtimeId);
    ~TypeAny() override;

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;

    const TypeName& typeName() const { return _typeName; }

    static std::shared_ptr<TypeAny> instance();

private:
    TypeName _typeName;
};

} // namespace Korvid
