#pragma once

#include "Korvid_UUId.h"
#include "Korvid_Value.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class TypeClub;
class TypeConcept;
class TypeKey;

// The key value (code 29): one instance of a concept, named by its instance
// id and its concrete concept, seen through a key type over a concept, a club
// or any_concept. Immutable. Identity is (instance id, instance concept id):
// the key type takes no part in equality, order or hash, so one instance seen
// through several key types is one key.
class ValueKey final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueKey(Private, std::shared_ptr<TypeKey>&& typeKey, std::shared_ptr<TypeConcept>&& typeConcept,
             const UUId& instanceId);
    ~ValueKey() override;

    // Stores the three as given; admissibility is checkConcept's business.
    static std::shared_ptr<ValueKey> make(std::shared_ptr<TypeKey> typeKey, std::shared_ptr<TypeConcept> typeConcept,
                                          const UUId& instanceId);
    // The key type's concept becomes the instance concept; a club or
    // any_concept key type raises KeyErrors::notConcept.
    static std::shared_ptr<ValueKey> make(std::shared_ptr<TypeKey> typeKey, const UUId& instanceId);
    // The placeholder concept and the nil instance id.
    static std::shared_ptr<ValueKey> makeDefault(std::shared_ptr<TypeKey> typeKey);
    static std::shared_ptr<ValueKey> cast(const std::shared_ptr<Value>& value);
    // Returns when `typeConcept` may be the instance concept of a key of
    // `typeKey`; raises TypeErrors 20 (club) or 11 (concept) under `component`.
    static void checkConcept(const std::string& component, const std::shared_ptr<TypeKey>& typeKey,
                             const std::shared_ptr<TypeConcept>& typeConcept);
    // From the key typed by the root of the key type's concept down to `key`;
    // one element for club, any_concept and root-concept keys.
    static std::vector<std::shared_ptr<ValueKey>> keys(const std::shared_ptr<ValueKey>& key);

    const std::shared_ptr<TypeKey>& typeKey() const { return _typeKey; }
    const std::shared_ptr<TypeConcept>& typeConcept() const { return _typeConcept; }
    const UUId& instanceId() const { return _instanceId; }

    // The key type is over a concept that has a parent.
    bool hasParentKey() const;
    // `target` is the instance concept or one of its ancestors.
    bool isMember(const std::shared_ptr<TypeConcept>& target) const;

    // Conversions: a new key of the same instance, typed by another key type.
    // They test the instance concept, not the current key type.
    std::shared_ptr<ValueKey> toConceptKey() const;
    // Raises TypeErrors 10 naming the instance concept.
    std::shared_ptr<ValueKey> toParentKey() const;
    // Raises TypeErrors 11 unless isMember(target).
    std::shared_ptr<ValueKey> toMemberKey(const std::shared_ptr<TypeConcept>& target) const;
    // Raises TypeErrors 20 unless the instance concept or an ancestor is a member.
    std::shared_ptr<ValueKey> toClubKey(const std::shared_ptr<TypeClub>& club) const;
    std::shared_ptr<ValueKey> toAnyConceptKey() const;
    // By the target's element: any_concept, club or concept.
    std::shared_ptr<ValueKey> toKey(const std::shared_ptr<TypeKey>& target) const;

    // key<Club>(Concept), key<any_concept>(Concept), key<Concept>, or
    // key<KeyConcept>(InstanceConcept).
    std::string detailTypeRepresentation() const;
    std::string detailTypeRepresentationIn(const NameSpace& nameSpace) const;
    std::string detailRepresentation() const;

    TypeCode typeCode() const override { return TypeCode::Key; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // The instance id's text.
    std::string representation() const override;
    // The representation, ":" and the detail type representation.
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Instance ids, then instance concept ids.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    std::shared_ptr<ValueKey> retyped(std::shared_ptr<TypeKey> typeKey) const;

    const std::shared_ptr<TypeKey> _typeKey;
    const std::shared_ptr<TypeConcept> _typeConcept;
    const UUId _instanceId;
};

} // namespace Korvid
