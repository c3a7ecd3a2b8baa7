#pragma once

#include "Korvid_KTLType.h"
#include "Korvid_KTLTypeReferenceDomain.h"
#include "Korvid_TypeKindForms.h"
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

    // The shared reference of each keyword kind: typeVoid() … typeBlob(),
    // typeAny(), typeAnyConcept().
#define KORVID_KTL_DECLARE_KEYWORD(Name) static std::shared_ptr<KTLTypeReference> type##Name();
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    KORVID_IF_KEYWORD_ELSE_##Ktl(KORVID_KTL_DECLARE_KEYWORD, KORVID_KIND_SKIP, Name)
#include "Korvid_TypeKinds.def"
#undef KORVID_KTL_DECLARE_KEYWORD

    // The shared reference of a keyword kind; null for the other kinds.
    static std::shared_ptr<KTLTypeReference> ofKeywordKind(TypeCode code);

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
