#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class TypeConcept;

// A declared, named group of concepts that a key may range over (code 31).
// The one kind of type that changes after creation: members are added, never
// removed, and the runtime id does not depend on them. Not locked: a club
// must not be read while another thread adds a member.
class TypeClub : public Type {
public:
    // Use make; public only for std::make_shared.
    TypeClub(TypeName typeName, const UUId& runtimeId, std::string documentation);
    ~TypeClub() override;

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;

    // A club without members; validates nothing.
    static std::shared_ptr<TypeClub> make(TypeName typeName, const UUId& runtimeId, std::string documentation);
    // Raises TypeErrors::kindMismatch unless the code is club.
    static std::shared_ptr<TypeClub> cast(const std::shared_ptr<Type>& type);

    const TypeName& typeName() const { return _typeName; }
    const std::string& documentation() const { return _documentation; }

    // Direct membership, by runtime id.
    bool isMember(const std::shared_ptr<TypeConcept>& conceptType) const;
    // The concept or one of its ancestors is a direct member; false for null.
    bool isMemberOrDescendant(const std::shared_ptr<TypeConcept>& conceptType) const;
    // In ascending runtime-id order.
    std::vector<std::shared_ptr<TypeConcept>> members() const;
    // A concept whose id is already a member leaves the club as it is: the
    // first object stays.
    void addMember(const std::shared_ptr<TypeConcept>& conceptType);
    // A club of its own with the same name, id, documentation and members;
    // the member concepts are shared.
    std::shared_ptr<TypeClub> copy() const;

private:
    TypeName _typeName;
    std::string _documentation;
    std::map<UUId, std::shared_ptr<TypeConcept>> _members;
};

} // namespace Korvid
