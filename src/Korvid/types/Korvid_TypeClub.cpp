/*
 * Keeps a group of concepts in a map keyed by runtime id, so membership is decided by id and not
 * by object address. Tests either look up one concept or climb its parent chain, while copy()
 * gives a club whose member map is independent.
 */
#include "Korvid_TypeClub.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeErrors.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kTypeClubComponent = "Korvid.TypeClub";

} // namespace

TypeClub::TypeClub(TypeName typeName, const UUId& runtimeId, std::string documentation)
    : Type(TypeCode::Club, runtimeId), _typeName(std::move(typeName)), _documentation(std::move(documentation)) {}

TypeClub::~TypeClub() = default;

std::string TypeClub::representation() const { return _typeName.representation(); }

std::string TypeClub::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::string TypeClub::description() const { return _typeName.representation(); }

std::string TypeClub::descriptionIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::shared_ptr<TypeClub> TypeClub::make(TypeName typeName, const UUId& runtimeId, std::string documentation) {
    return std::make_shared<TypeClub>(std::move(typeName), runtimeId, std::move(documentation));
}

std::shared_ptr<TypeClub> TypeClub::cast(const std::shared_ptr<Type>& type) {
    // The type must not be null. The code check is what makes the unchecked static cast below
    // valid.
    if (type->typeCode() != TypeCode::Club)
        throw TypeErrors::kindMismatch(kTypeClubComponent, "cast", type, KTLKeywords::clubKeyword);
    return std::static_pointer_cast<TypeClub>(type);
}

// Looks at the concept itself and ignores its ancestors; unlike isMemberOrDescendant, it
// dereferences its argument, so null is not allowed.
bool TypeClub::isMember(const std::shared_ptr<TypeConcept>& conceptType) const {
    return _members.count(conceptType->runtimeId()) != 0;
}

bool TypeClub::isMemberOrDescendant(const std::shared_ptr<TypeConcept>& conceptType) const {
    // Raw pointers suffice because the argument keeps the concept alive and each concept owns its
    // parent. If Animal is the one member and Dog has Animal as parent, Dog misses on the first
    // step and matches on the second, while isMember(Dog) is false.
    for (const TypeConcept* c = conceptType.get(); c != nullptr; c = c->parent().get())
        if (_members.count(c->runtimeId()) != 0)
            return true;
    return false;
}

std::vector<std::shared_ptr<TypeConcept>> TypeClub::members() const {
    std::vector<std::shared_ptr<TypeConcept>> result;
    result.reserve(_members.size());
    for (const auto& entry : _members)
        result.push_back(entry.second);
    return result;
}

void TypeClub::addMember(const std::shared_ptr<TypeConcept>& conceptType) {
    // emplace does not overwrite an existing key, so adding a duplicate id has no effect.
    _members.emplace(conceptType->runtimeId(), conceptType);
}

std::shared_ptr<TypeClub> TypeClub::copy() const {
    auto club = make(_typeName, runtimeId(), _documentation);
    // Copies the map but not the concepts: a later addMember on one club does not show in the
    // other, though both keep the same runtime id and so count as the same type.
    club->_members = _members;
    return club;
}

} // namespace Korvid
