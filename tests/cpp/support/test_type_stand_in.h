#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <utility>

namespace Korvid::Testing {

// A declared type (concept, club, enum, struct) as the parameterised kinds
// and the raisers see it: a code, an id, a TypeName for its representation
// and, when given, a longer description and its runtime id.
class StandInType : public Type {
public:
    StandInType(TypeCode code, TypeName typeName, std::string description = "", UUId runtimeId = UUId::create())
        : Type(code, runtimeId), _typeName(std::move(typeName)), _description(std::move(description)) {}

    std::string representationIn(const NameSpace& nameSpace) const override {
        return _typeName.representationIn(nameSpace);
    }
    std::string descriptionIn(const NameSpace& nameSpace) const override {
        return _description.empty() ? representationIn(nameSpace) : _description;
    }

private:
    TypeName _typeName;
    std::string _description;
};

inline std::shared_ptr<Type> standIn(TypeCode code, const NameSpace& nameSpace, const std::string& name,
                                     const std::string& description = "") {
    return std::make_shared<StandInType>(code, TypeName(nameSpace, name), description);
}

} // namespace Korvid::Testing
