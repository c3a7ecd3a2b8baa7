/*
 * Gives out references to named KTL types, with one shared object for each keyword type. The table
 * in Korvid_TypeKinds.def is expanded three times: into one accessor per keyword kind, into a
 * switch from type code to accessor, and into a chain of comparisons from name to accessor. Both
 * lookups end in the accessors, so a keyword found by code and the same keyword found by name are
 * the same object. Printing is left to the type name or to the inspector.
 */
#include "Korvid_KTLTypeReference.h"

#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kKTLTypeReferenceComponent = "Korvid.KTLTypeReference";

// The domain a keyword kind's name resolves in.
KTLTypeReferenceDomain keywordDomain(TypeCode code) {
    // Only keyword kinds are passed in, so the default covers the keywords other than the two
    // wildcard forms.
    switch (typeKtlForm(code)) {
    case TypeKtlForm::Any: return KTLTypeReferenceDomain::Any;
    case TypeKtlForm::AnyConcept: return KTLTypeReferenceDomain::AnyConcept;
    default: return KTLTypeReferenceDomain::Primitive;
    }
}

} // namespace

KTLTypeReference::KTLTypeReference(Private, TypeName typeName, KTLTypeReferenceDomain domain)
    : _typeName(std::move(typeName)), _domain(domain) {}

std::shared_ptr<KTLTypeReference> KTLTypeReference::make(TypeName typeName, KTLTypeReferenceDomain domain) {
    // make_shared needs a public constructor; the Private argument is what keeps code outside the
    // class from calling it directly.
    return std::make_shared<KTLTypeReference>(Private(), std::move(typeName), domain);
}

// Each accessor holds its reference in a function-local static: built on the
// first call (thread-safe, built again after a throw), released at exit.
#define KORVID_KTL_KEYWORD_REFERENCE(Name, Keyword)                                                                    \
    std::shared_ptr<KTLTypeReference> KTLTypeReference::type##Name() {                                                 \
        static const std::shared_ptr<KTLTypeReference> reference =                                                     \
            KTLTypeReference::make(TypeName(KTLKeywords::Keyword), keywordDomain(TypeCode::Name));                     \
        return reference;                                                                                              \
    }
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    KORVID_IF_KEYWORD_ELSE_##Ktl(KORVID_KTL_KEYWORD_REFERENCE, KORVID_KIND_SKIP, Name, Keyword)
#include "Korvid_TypeKinds.def"
#undef KORVID_KTL_KEYWORD_REFERENCE

std::shared_ptr<KTLTypeReference> KTLTypeReference::ofKeywordKind(TypeCode code) {
    switch (code) {
// A keyword row added to the table gets its case here without an edit.
#define KORVID_KTL_KEYWORD_CASE(Name) \
    case TypeCode::Name:              \
        return type##Name();
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    KORVID_IF_KEYWORD_ELSE_##Ktl(KORVID_KTL_KEYWORD_CASE, KORVID_KIND_SKIP, Name)
#include "Korvid_TypeKinds.def"
#undef KORVID_KTL_KEYWORD_CASE
    // Kinds without a keyword expand to no case above, so they end here.
    default: return nullptr;
    }
}

// Compares with one keyword after another in table order; the match is exact, so case and
// surrounding blanks count.
std::shared_ptr<KTLTypeReference> KTLTypeReference::byName(const std::string& name) {
#define KORVID_KTL_KEYWORD_LOOKUP(Name, Keyword) \
    if (name == KTLKeywords::Keyword)            \
        return type##Name();
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    KORVID_IF_KEYWORD_ELSE_##Ktl(KORVID_KTL_KEYWORD_LOOKUP, KORVID_KIND_SKIP, Name, Keyword)
#include "Korvid_TypeKinds.def"
#undef KORVID_KTL_KEYWORD_LOOKUP
    throw KTLErrors::unknownPrimitiveType(kKTLTypeReferenceComponent, "KTLTypeReference.byName", name);
}

std::string KTLTypeReference::representation() const { return _typeName.representation(); }

std::string KTLTypeReference::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

// The inspector is dereferenced at once and must not be null.
std::string KTLTypeReference::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return inspector->representation(_typeName);
}

} // namespace Korvid
