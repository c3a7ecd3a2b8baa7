#pragma once

#include "Korvid_KTLType.h"
#include "Korvid_KTLTypeReferenceDomain.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>

namespace Korvid {

// A name in a type expression: a keyword type in the global name space, or a
// declared concept, club, enumeration or structure. Each keyword type has one
// shared reference per process, but references made elsewhere may name a
// keyword too: test the domain, not the object.
class KTLTypeReference final : public KTLType {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLTypeReference(Private, TypeName typeName, KTLTypeReferenceDomain domain);

    // Checks nothing, not even that the domain fits the name.
    static std::shared_ptr<KTLTypeReference> make(TypeName typeName, KTLTypeReferenceDomain domain);

    // The shared reference of the keyword type spelled exactly `name` (the
    // seventeen scalars, "any", "any_concept"); KTLErrors 3 otherwise.
    static std::shared_ptr<KTLTypeReference> byName(const std::string& name);

    static std::shared_ptr<KTLTypeReference> typeAny();
    static std::shared_ptr<KTLTypeReference> typeAnyConcept();
    static std::shared_ptr<KTLTypeReference> typeVoid();
    static std::shared_ptr<KTLTypeReference> typeBool();
    static std::shared_ptr<KTLTypeReference> typeUInt8();
    static std::shared_ptr<KTLTypeReference> typeUInt16();
    static std::shared_ptr<KTLTypeReference> typeUInt32();
    static std::shared_ptr<KTLTypeReference> typeUInt64();
    static std::shared_ptr<KTLTypeReference> typeInt8();
    static std::shared_ptr<KTLTypeReference> typeInt16();
    static std::shared_ptr<KTLTypeReference> typeInt32();
    static std::shared_ptr<KTLTypeReference> typeInt64();
    static std::shared_ptr<KTLTypeReference> typeFloat();
    static std::shared_ptr<KTLTypeReference> typeDouble();
    static std::shared_ptr<KTLTypeReference> typeBlobId();
    static std::shared_ptr<KTLTypeReference> typeCommitId();
    static std::shared_ptr<KTLTypeReference> typeUUId();
    static std::shared_ptr<KTLTypeReference> typeString();
    static std::shared_ptr<KTLTypeReference> typeBlob();

    const TypeName& typeName() const { return _typeName; }
    KTLTypeReferenceDomain domain() const { return _domain; }

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const override;

private:
    TypeName _typeName;
    KTLTypeReferenceDomain _domain;
};

} // namespace Korvid
