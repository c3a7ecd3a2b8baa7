#pragma once

#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>

namespace Korvid {

class NameSpace;
class Type;
class TypeKey;
class TypeOptional;
class TypeSet;
class Value;
class ValueKey;

// Binds a key type (a concept, a club or any_concept) to a document type:
// documents live "in" an attachment "at" a key. Made only by the registry,
// which validates the declaration and computes the runtime id; immutable.
class Attachment {
public:
    // Use make; public only for std::make_shared.
    Attachment(TypeName typeName, std::shared_ptr<Type> keyType, std::shared_ptr<Type> documentType,
               std::shared_ptr<TypeSet> keysType, std::shared_ptr<TypeOptional> optionalDocumentType,
               const UUId& runtimeId, std::string documentation);

    // Raises KeyErrors::expectedConceptLikeType for a key type that is not
    // concept-like, and the optional type's error for a concept-like document.
    static std::shared_ptr<Attachment> make(TypeName typeName, const std::shared_ptr<Type>& keyType,
                                            const std::shared_ptr<Type>& documentType, const UUId& runtimeId,
                                            std::string documentation);

    const TypeName& typeName() const { return _typeName; }
    const std::shared_ptr<Type>& keyType() const { return _keyType; }
    const std::shared_ptr<Type>& documentType() const { return _documentType; }
    const std::shared_ptr<TypeSet>& keysType() const { return _keysType; }
    const std::shared_ptr<TypeOptional>& optionalDocumentType() const { return _optionalDocumentType; }
    const UUId& runtimeId() const { return _runtimeId; }
    const std::string& documentation() const { return _documentation; }
    const std::shared_ptr<TypeKey>& typeKey() const { return _typeKey; }

    // A key naming a fresh instance. Only concept-keyed attachments mint keys
    // (KeyErrors::notConcept otherwise); club keys come from converting them.
    std::shared_ptr<ValueKey> createKey() const;
    std::shared_ptr<ValueKey> createKey(const UUId& instanceId) const;
    // The default value of the document type: a new, empty document.
    std::shared_ptr<Value> createDocument() const;

    // The key type's name; any_concept's own name for an any_concept key.
    const TypeName& keyTypeName() const;
    // The key type's representation, ".", the bare name: the display sort key.
    std::string identifier() const;

    // attachment<K, D> Space::name
    std::string representation() const;
    std::string representationIn(const NameSpace& nameSpace) const;
    // attachment<K-description, D-description>:Space::name
    std::string description() const;
    std::string descriptionIn(const NameSpace& nameSpace) const;

    // Same name and the same key and document types; id and documentation
    // are not compared.
    bool operator==(const Attachment& other) const;
    bool operator!=(const Attachment& other) const { return !(*this == other); }

private:
    TypeName _typeName;
    std::shared_ptr<Type> _keyType;
    std::shared_ptr<Type> _documentType;
    std::shared_ptr<TypeSet> _keysType;
    std::shared_ptr<TypeOptional> _optionalDocumentType;
    UUId _runtimeId;
    std::string _documentation;
    std::shared_ptr<TypeKey> _typeKey;
};

} // namespace Korvid
