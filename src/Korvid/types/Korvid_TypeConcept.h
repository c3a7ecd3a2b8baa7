#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// A declared kind of thing that documents can be about (code 30). Concepts
// form single-inheritance trees through an optional parent and never change
// once made. The registry validates the declaration and computes the runtime
// id before calling make.
class TypeConcept : public Type {
public:
    // Use make; public only for std::make_shared.
    TypeConcept(TypeName typeName, const UUId& runtimeId, std::shared_ptr<TypeConcept> parent,
                std::string documentation);
    ~TypeConcept() override;

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;

    // Validates nothing; a null parent makes a root concept.
    static std::shared_ptr<TypeConcept> make(TypeName typeName, const UUId& runtimeId,
                                             std::shared_ptr<TypeConcept> parent, std::string documentation);
    // The process-wide placeholder "Invalid": global, nil id, no parent. Default
    // keys refer to it, and registries answer it for the nil id.
    static std::shared_ptr<TypeConcept> invalid();
    // Raises TypeErrors::kindMismatch unless the code is concept.
    static std::shared_ptr<TypeConcept> cast(const std::shared_ptr<Type>& type);
    // Every concept of the map, each after its parent. A parent missing from
    // the map throws std::out_of_range.
    static std::vector<std::shared_ptr<TypeConcept>> dependencyOrder(
        const std::map<UUId, std::shared_ptr<TypeConcept>>& concepts);

    const TypeName& typeName() const { return _typeName; }
    const std::shared_ptr<TypeConcept>& parent() const { return _parent; }
    const std::string& documentation() const { return _documentation; }

    // True when `other` is this concept or one of its ancestors: a child is
    // a member of its parent, not the other way round.
    bool isMember(const std::shared_ptr<TypeConcept>& other) const;

private:
    TypeName _typeName;
    std::shared_ptr<TypeConcept> _parent;
    std::string _documentation;
};

} // namespace Korvid
