// The key value (code 29): one instance of a concept, named by instance id and concrete concept.
#include "Korvid_ValueKey.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_ValueHash.h"

#include <algorithm>
#include <utility>

namespace Korvid {

namespace {

const std::string kValueKeyComponent = "Korvid.ValueKey";

// Two distinct objects can stand for one type, so when the addresses differ the type code and
// runtime id decide.
bool sameTypeInValueKey(const Type& a, const Type& b) {
    return &a == &b || (a.typeCode() == b.typeCode() && a.runtimeId() == b.runtimeId());
}

} // namespace

ValueKey::ValueKey(Private, std::shared_ptr<TypeKey>&& typeKey, std::shared_ptr<TypeConcept>&& typeConcept,
                   const UUId& instanceId)
    : _typeKey(std::move(typeKey)), _typeConcept(std::move(typeConcept)), _instanceId(instanceId) {}

ValueKey::~ValueKey() = default;

// Stores the parts as given; whether the concept fits the key type is not tested here but in
// checkConcept.
std::shared_ptr<ValueKey> ValueKey::make(std::shared_ptr<TypeKey> typeKey, std::shared_ptr<TypeConcept> typeConcept,
                                         const UUId& instanceId) {
    return std::make_shared<ValueKey>(Private{}, std::move(typeKey), std::move(typeConcept), instanceId);
}

std::shared_ptr<ValueKey> ValueKey::make(std::shared_ptr<TypeKey> typeKey, const UUId& instanceId) {
    // The element type of a club or any-concept key is not a TypeConcept, so the cast below is
    // valid only after this test.
    if (!typeKey->isConcept())
        throw KeyErrors::notConcept(kValueKeyComponent, "make", typeKey->elementType());
    auto typeConcept = std::static_pointer_cast<TypeConcept>(typeKey->elementType());
    return make(std::move(typeKey), std::move(typeConcept), instanceId);
}

std::shared_ptr<ValueKey> ValueKey::makeDefault(std::shared_ptr<TypeKey> typeKey) {
    // Pairs the placeholder concept with the invalid id. It calls the three-argument make, so club
    // and any-concept key types work too.
    return make(std::move(typeKey), TypeConcept::invalid(), UUId::Invalid());
}

std::shared_ptr<ValueKey> ValueKey::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Key)
        throw TypeErrors::kindMismatch(kValueKeyComponent, "cast", value->type(), KTLKeywords::keyKeyword);
    return std::static_pointer_cast<ValueKey>(value);
}

// Returns quietly when a key of type typeKey may hold an instance of typeConcept, and throws
// otherwise. The order of the tests matters: once any-concept and club keys are dealt with, the
// element type can be cast to TypeConcept.
void ValueKey::checkConcept(const std::string& component, const std::shared_ptr<TypeKey>& typeKey,
                            const std::shared_ptr<TypeConcept>& typeConcept) {
    if (typeKey->isAnyConcept())
        return;
    // The placeholder of default keys fits every key type.
    if (!typeConcept->runtimeId().isValid())
        return;
    if (typeKey->isClub()) {
        const auto club = std::static_pointer_cast<TypeClub>(typeKey->elementType());
        if (!club->isMemberOrDescendant(typeConcept))
            throw TypeErrors::conceptNotInClub(component, club, typeConcept);
        return;
    }
    const auto keyConcept = std::static_pointer_cast<TypeConcept>(typeKey->elementType());
    // The concrete concept is asked about the key's concept, not the other way round: a key type
    // accepts more specific concepts, not more general ones.
    if (!typeConcept->isMember(keyConcept))
        throw TypeErrors::conceptNotDescendant(component, typeConcept, keyConcept);
}

// Walks up one parent at a time from `key`, then reverses, so the topmost ancestor comes first and
// `key` itself last. If Circle has parent Shape and Shape has none, a Circle key yields the Shape
// key, then the Circle key. A club or any-concept key yields just itself.
std::vector<std::shared_ptr<ValueKey>> ValueKey::keys(const std::shared_ptr<ValueKey>& key) {
    std::vector<std::shared_ptr<ValueKey>> chain{key};
    while (chain.back()->hasParentKey())
        chain.push_back(chain.back()->toParentKey());
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Looks at the concept the key is typed as, not at the concrete one, so a Circle instance held as
// a key of the root concept Shape has no parent key.
bool ValueKey::hasParentKey() const {
    return _typeKey->isConcept() && std::static_pointer_cast<TypeConcept>(_typeKey->elementType())->parent();
}

bool ValueKey::isMember(const std::shared_ptr<TypeConcept>& target) const { return _typeConcept->isMember(target); }

// The conversions below all end here: they build a new key with another key type, while the
// concrete concept and instance id carry over. No information is lost, so a widened key can be
// narrowed again.
std::shared_ptr<ValueKey> ValueKey::retyped(std::shared_ptr<TypeKey> typeKey) const {
    return make(std::move(typeKey), _typeConcept, _instanceId);
}

std::shared_ptr<ValueKey> ValueKey::toConceptKey() const { return retyped(TypeKey::make(_typeConcept)); }

std::shared_ptr<ValueKey> ValueKey::toParentKey() const {
    if (!hasParentKey())
        throw TypeErrors::conceptHasNoParent(kValueKeyComponent, _typeConcept);
    return retyped(TypeKey::make(std::static_pointer_cast<TypeConcept>(_typeKey->elementType())->parent()));
}

std::shared_ptr<ValueKey> ValueKey::toMemberKey(const std::shared_ptr<TypeConcept>& target) const {
    // Tests the concrete concept, not the current key type. A Circle instance held as a Shape key
    // can therefore be turned back into a Circle key.
    if (!isMember(target))
        throw TypeErrors::conceptNotDescendant(kValueKeyComponent, _typeConcept, target);
    return retyped(TypeKey::make(target));
}

std::shared_ptr<ValueKey> ValueKey::toClubKey(const std::shared_ptr<TypeClub>& club) const {
    if (!club->isMemberOrDescendant(_typeConcept))
        throw TypeErrors::conceptNotInClub(kValueKeyComponent, club, _typeConcept);
    return retyped(TypeKey::make(club));
}

std::shared_ptr<ValueKey> ValueKey::toAnyConceptKey() const { return retyped(TypeAnyConcept::keyType()); }

// Picks the conversion by the target's element kind; each one makes its own membership check,
// except any-concept, which accepts every key. The last cast relies on the two tests before it.
std::shared_ptr<ValueKey> ValueKey::toKey(const std::shared_ptr<TypeKey>& target) const {
    if (target->isAnyConcept())
        return toAnyConceptKey();
    if (target->isClub())
        return toClubKey(std::static_pointer_cast<TypeClub>(target->elementType()));
    return toMemberKey(std::static_pointer_cast<TypeConcept>(target->elementType()));
}

std::string ValueKey::detailTypeRepresentationIn(const NameSpace& nameSpace) const {
    const Type& element = *_typeKey->elementType();
    const std::string head = KTLKeywords::keyKeyword + "<" + element.representationIn(nameSpace) + ">";
    // The concrete concept is added in parentheses unless the key type already names it. A Circle
    // instance typed as a Shape key ends in <Shape>(Circle), typed as a Circle key in <Circle>.
    // Club and any-concept keys always show it.
    if (_typeKey->isConcept() && sameTypeInValueKey(element, *_typeConcept))
        return head;
    return head + "(" + _typeConcept->representationIn(nameSpace) + ")";
}

std::string ValueKey::detailTypeRepresentation() const { return detailTypeRepresentationIn(NameSpace::global()); }

std::string ValueKey::detailRepresentation() const { return description(); }

std::shared_ptr<Type> ValueKey::type() const { return _typeKey; }

void ValueKey::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

// The instance id alone; the key type and concrete concept appear in the descriptions.
std::string ValueKey::representation() const { return _instanceId.encoded(); }

std::string ValueKey::description() const {
    return StringHelper::valueDescription(representation(), detailTypeRepresentation());
}

std::string ValueKey::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(representation(), detailTypeRepresentationIn(nameSpace));
}

uint64_t ValueKey::hash() const {
    // The key type is left out, so a key keeps its hash through every conversion. The instance id
    // is the seed and the concept is folded in; swapping the two would change the result.
    return ValueHash::combine(_instanceId.hash(), _typeConcept->runtimeId().hash());
}

bool ValueKey::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueKeyComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueKey&>(*other);
    // Compares the same two ids that hash uses, which keeps equal keys hashing alike.
    return _instanceId == theirs._instanceId && _typeConcept->runtimeId() == theirs._typeConcept->runtimeId();
}

int ValueKey::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueKeyComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueKey&>(*other);
    // The instance id orders first and the concrete concept breaks ties, so keys of different
    // concepts interleave by id instead of being grouped by concept.
    const auto ids = _instanceId.compare(theirs._instanceId);
    if (ids != Compared::equal)
        return ids;
    return _typeConcept->runtimeId().compare(theirs._typeConcept->runtimeId());
}

} // namespace Korvid
