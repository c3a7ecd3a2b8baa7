// An attachment: a document type kept under the keys of a concept.
#include "Korvid_Attachment.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_Value.h"
#include "Korvid_ValueKey.h"

namespace Korvid {

namespace {

const std::string kAttachmentComponent = "Korvid.Attachment";

// The pointer test settles the common case of a shared type object. Otherwise two separate objects
// count as the same type when both the type code and the runtime id agree. Neither pointer may be
// null unless both are.
bool sameTypeInAttachment(const std::shared_ptr<Type>& a, const std::shared_ptr<Type>& b) {
    return a == b || (a->typeCode() == b->typeCode() && a->runtimeId() == b->runtimeId());
}

} // namespace

// The key type is checked in make, not here. _typeKey is built from the member _keyType, because
// the parameter has been moved from and is null by then. Members are initialised in the order of
// their declaration, so _typeKey must stay declared after _keyType.
Attachment::Attachment(TypeName typeName, std::shared_ptr<Type> keyType, std::shared_ptr<Type> documentType,
                       std::shared_ptr<TypeSet> keysType, std::shared_ptr<TypeOptional> optionalDocumentType,
                       const UUId& runtimeId, std::string documentation)
    : _typeName(std::move(typeName)),
      _keyType(std::move(keyType)),
      _documentType(std::move(documentType)),
      _keysType(std::move(keysType)),
      _optionalDocumentType(std::move(optionalDocumentType)),
      _runtimeId(runtimeId),
      _documentation(std::move(documentation)),
      _typeKey(TypeKey::make(_keyType)) {}

// Builds the set type and the optional type once, so that later reads share these objects instead
// of making new ones.
std::shared_ptr<Attachment> Attachment::make(TypeName typeName, const std::shared_ptr<Type>& keyType,
                                             const std::shared_ptr<Type>& documentType, const UUId& runtimeId,
                                             std::string documentation) {
    // Tested before any type is derived from it, so a wrong key type is reported under this
    // component and operation.
    if (!TypeHelper::isConceptLike(keyType->typeCode()))
        throw KeyErrors::expectedConceptLikeType(kAttachmentComponent, "make", keyType);
    auto keysType = TypeSet::make(TypeKey::make(keyType));
    auto optionalDocumentType = TypeOptional::make(documentType);
    return std::make_shared<Attachment>(std::move(typeName), keyType, documentType, std::move(keysType),
                                        std::move(optionalDocumentType), runtimeId, std::move(documentation));
}

// Leaves the concept check to the overload that takes an id.
std::shared_ptr<ValueKey> Attachment::createKey() const {
    return createKey(UUId::create());
}

std::shared_ptr<ValueKey> Attachment::createKey(const UUId& instanceId) const {
    // The static cast below relies on this test. Clubs and any_concept are accepted as key types
    // by make, but they are not TypeConcept objects, and casting them to it would be undefined
    // behaviour.
    if (_keyType->typeCode() != TypeCode::Concept)
        throw KeyErrors::notConcept(kAttachmentComponent, "createKey", _keyType);
    return ValueKey::make(_typeKey, std::static_pointer_cast<TypeConcept>(_keyType), instanceId);
}

std::shared_ptr<Value> Attachment::createDocument() const {
    return Value::create(_documentType);
}

// Each lambda spells out its reference return type. Without it the type would be deduced as a
// plain TypeName, and the method would return a reference to a temporary copy.
const TypeName& Attachment::keyTypeName() const {
    return visitType(*_keyType, Overloaded{
        [](const TypeConcept& conceptType) -> const TypeName& { return conceptType.typeName(); },
        [](const TypeClub& club) -> const TypeName& { return club.typeName(); },
        // Any other key is read as any_concept.
        [](const TypeAnyConcept&) -> const TypeName& { return TypeAnyConcept::instance()->typeName(); },
        [](const TypeOfCategory<TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                TypeCategory::Identifier, TypeCategory::String, TypeCategory::Blob,
                                TypeCategory::Array, TypeCategory::Container, TypeCategory::Declared,
                                TypeCategory::Key> auto&) -> const TypeName& {
            return TypeAnyConcept::instance()->typeName();
        },
        [](StrayType) -> const TypeName& { return TypeAnyConcept::instance()->typeName(); },
    });
}

// The attachment's own namespace is left out, so two attachments on one key type whose names
// differ only by namespace get the same identifier. Do not use it as a unique key.
std::string Attachment::identifier() const {
    return _keyType->representation() + "." + _typeName.name();
}

// The key and document types are written as seen from the attachment's own namespace, while its
// own name is written in full.
std::string Attachment::representation() const {
    const NameSpace& own = _typeName.nameSpace();
    return KTLKeywords::attachmentKeyword + "<" + _keyType->representationIn(own) + ", " +
           _documentType->representationIn(own) + "> " + _typeName.representation();
}

// Here the given namespace applies to the attachment's name as well as to both types.
std::string Attachment::representationIn(const NameSpace& nameSpace) const {
    return KTLKeywords::attachmentKeyword + "<" + _keyType->representationIn(nameSpace) + ", " +
           _documentType->representationIn(nameSpace) + "> " + _typeName.representationIn(nameSpace);
}

// Differs from representation() in using the types' descriptions and in putting a colon, not a
// space, before the name.
std::string Attachment::description() const {
    const NameSpace& own = _typeName.nameSpace();
    return KTLKeywords::attachmentKeyword + "<" + _keyType->descriptionIn(own) + ", " +
           _documentType->descriptionIn(own) + ">:" + _typeName.representation();
}

std::string Attachment::descriptionIn(const NameSpace& nameSpace) const {
    return KTLKeywords::attachmentKeyword + "<" + _keyType->descriptionIn(nameSpace) + ", " +
           _documentType->descriptionIn(nameSpace) + ">:" + _typeName.representationIn(nameSpace);
}

// The set, optional and key types are not compared, since they are derived from the two types that
// are.
bool Attachment::operator==(const Attachment& other) const {
    return _typeName == other._typeName && sameTypeInAttachment(_keyType, other._keyType) &&
           sameTypeInAttachment(_documentType, other._documentType);
}

} // namespace Korvid
