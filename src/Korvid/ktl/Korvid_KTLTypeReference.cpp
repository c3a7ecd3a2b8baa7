#include "Korvid_KTLTypeReference.h"

#include "Korvid_KTLDefinitionsInspector.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_KTLKeywords.h"

#include <array>
#include <utility>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.KTLTypeReference";

} // namespace

KTLTypeReference::KTLTypeReference(Private, TypeName typeName, KTLTypeReferenceDomain domain)
    : _typeName(std::move(typeName)), _domain(domain) {}

std::shared_ptr<KTLTypeReference> KTLTypeReference::make(TypeName typeName, KTLTypeReferenceDomain domain) {
    return std::make_shared<KTLTypeReference>(Private(), std::move(typeName), domain);
}

// Each accessor holds its reference in a function-local static: built on the
// first call (thread-safe, built again after a throw), released at exit.
#define KORVID_KTL_KEYWORD_REFERENCE(accessor, keyword, domain)                                                        \
    std::shared_ptr<KTLTypeReference> KTLTypeReference::accessor() {                                                   \
        static const std::shared_ptr<KTLTypeReference> reference =                                                     \
            KTLTypeReference::make(TypeName(KTLKeywords::keyword), KTLTypeReferenceDomain::domain);                    \
        return reference;                                                                                              \
    }

KORVID_KTL_KEYWORD_REFERENCE(typeAny, anyKeyword, Any)
KORVID_KTL_KEYWORD_REFERENCE(typeAnyConcept, anyConceptKeyword, AnyConcept)
KORVID_KTL_KEYWORD_REFERENCE(typeVoid, voidKeyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeBool, boolKeyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeUInt8, uint8Keyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeUInt16, uint16Keyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeUInt32, uint32Keyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeUInt64, uint64Keyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeInt8, int8Keyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeInt16, int16Keyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeInt32, int32Keyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeInt64, int64Keyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeFloat, floatKeyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeDouble, doubleKeyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeBlobId, blobIdKeyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeCommitId, commitIdKeyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeUUId, uuidKeyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeString, stringKeyword, Primitive)
KORVID_KTL_KEYWORD_REFERENCE(typeBlob, blobKeyword, Primitive)

#undef KORVID_KTL_KEYWORD_REFERENCE

std::shared_ptr<KTLTypeReference> KTLTypeReference::byName(const std::string& name) {
    using Accessor = std::shared_ptr<KTLTypeReference> (*)();
    // In the order the lookup tests them.
    static const std::array<std::pair<const std::string*, Accessor>, 19> keywords{{
        {&KTLKeywords::anyKeyword, &typeAny},       {&KTLKeywords::anyConceptKeyword, &typeAnyConcept},
        {&KTLKeywords::voidKeyword, &typeVoid},     {&KTLKeywords::boolKeyword, &typeBool},
        {&KTLKeywords::uint8Keyword, &typeUInt8},   {&KTLKeywords::uint16Keyword, &typeUInt16},
        {&KTLKeywords::uint32Keyword, &typeUInt32}, {&KTLKeywords::uint64Keyword, &typeUInt64},
        {&KTLKeywords::int8Keyword, &typeInt8},     {&KTLKeywords::int16Keyword, &typeInt16},
        {&KTLKeywords::int32Keyword, &typeInt32},   {&KTLKeywords::int64Keyword, &typeInt64},
        {&KTLKeywords::floatKeyword, &typeFloat},   {&KTLKeywords::doubleKeyword, &typeDouble},
        {&KTLKeywords::blobIdKeyword, &typeBlobId}, {&KTLKeywords::commitIdKeyword, &typeCommitId},
        {&KTLKeywords::uuidKeyword, &typeUUId},     {&KTLKeywords::stringKeyword, &typeString},
        {&KTLKeywords::blobKeyword, &typeBlob},
    }};
    for (const auto& [keyword, accessor] : keywords)
        if (*keyword == name)
            return accessor();
    throw KTLErrors::unknownPrimitiveType(kComponent, "KTLTypeReference.byName", name);
}

std::string KTLTypeReference::representation() const { return _typeName.representation(); }

std::string KTLTypeReference::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::string KTLTypeReference::shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const {
    return inspector->representation(_typeName);
}

} // namespace Korvid
