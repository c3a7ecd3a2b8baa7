#pragma once

#include "Korvid_KTLType.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>

namespace Korvid {

// An attachment as KTL declares it: its name, its key (a concept, a club or
// any_concept; nothing checks it), its document type and its documentation.
// Not a type: it has no type reference.
class KTLAttachment {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLAttachment(Private, TypeName typeName, std::shared_ptr<KTLTypeReference> keyType,
                  std::shared_ptr<KTLType> documentType, std::string documentation, const UUId& runtimeId);

    // Checks nothing.
    static std::shared_ptr<KTLAttachment> make(TypeName typeName, std::shared_ptr<KTLTypeReference> keyType,
                                               std::shared_ptr<KTLType> documentType, std::string documentation,
                                               const UUId& runtimeId);

    const TypeName& typeName() const { return _typeName; }
    const std::shared_ptr<KTLTypeReference>& keyType() const { return _keyType; }
    const std::shared_ptr<KTLType>& documentType() const { return _documentType; }
    const std::string& documentation() const { return _documentation; }
    const UUId& runtimeId() const { return _runtimeId; }
    // Assigned once the declaration has been registered.
    void setRuntimeId(const UUId& runtimeId) { _runtimeId = runtimeId; }
    // attachment<Key, Document> Space::name, both types spelled from the
    // attachment's own name space; no semicolon.
    std::string representation() const;
    // The same with both types spelled from `nameSpace`.
    std::string representationIn(const NameSpace& nameSpace) const;
    // The key's qualified text, "." and the attachment's bare name, as a
    // registry names it: App::User.profile, whatever the attachment's own
    // name space.
    std::string identifier() const;

private:
    TypeName _typeName;
    std::shared_ptr<KTLTypeReference> _keyType;
    std::shared_ptr<KTLType> _documentType;
    std::string _documentation;
    UUId _runtimeId;
};

} // namespace Korvid
