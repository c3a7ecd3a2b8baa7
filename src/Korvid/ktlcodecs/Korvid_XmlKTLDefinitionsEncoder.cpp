#include "Korvid_XmlKTLDefinitionsEncoder.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeMat.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVec.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"
#include "Korvid_XmlDocumentText.h"
#include "Korvid_XmlKTLDefinitionsKeys.h"

#include <pugixml.hpp>

namespace Korvid::XmlKTLDefinitionsEncoder {

namespace {

const std::string kXmlKTLDefinitionsEncoderComponent = "Korvid.XmlKTLDefinitionsEncoder";

namespace Keys = XmlKTLDefinitionsKeys;

pugi::xml_node child(pugi::xml_node& holder, const std::string& name) { return holder.append_child(name.c_str()); }

void attribute(pugi::xml_node& node, const std::string& name, const std::string& value) {
    node.append_attribute(name.c_str()).set_value(value.c_str());
}

// Always a text node, so an empty text is written as an opening and a
// closing tag.
void textChild(pugi::xml_node& holder, const std::string& name, const std::string& text) {
    child(holder, name).text().set(text.c_str());
}

const std::string& domainName(KTLTypeReferenceDomain domain) {
    switch (domain) {
    case KTLTypeReferenceDomain::Any: return Keys::domainAny;
    case KTLTypeReferenceDomain::Primitive: return Keys::domainPrimitive;
    case KTLTypeReferenceDomain::Concept: return Keys::domainConcept;
    case KTLTypeReferenceDomain::Club: return Keys::domainClub;
    case KTLTypeReferenceDomain::AnyConcept: return Keys::domainAnyConcept;
    case KTLTypeReferenceDomain::Enumeration: return Keys::domainEnumeration;
    case KTLTypeReferenceDomain::Structure: return Keys::domainStructure;
    }
    throw KTLErrors::unknownValueForType(kXmlKTLDefinitionsEncoderComponent, "domainName", std::to_string(static_cast<int32_t>(domain)));
}

const std::string& literalDomainName(KTLLiteralDomain domain) {
    switch (domain) {
    case KTLLiteralDomain::None: return Keys::literalNone;
    case KTLLiteralDomain::Boolean: return Keys::literalBoolean;
    case KTLLiteralDomain::Integer: return Keys::literalInteger;
    case KTLLiteralDomain::Float: return Keys::literalFloat;
    case KTLLiteralDomain::Double: return Keys::literalDouble;
    case KTLLiteralDomain::String: return Keys::literalString;
    case KTLLiteralDomain::UUId: return Keys::literalUUId;
    case KTLLiteralDomain::EnumerationCase: return Keys::literalEnumerationCase;
    }
    throw KTLErrors::unknownValueForType(kXmlKTLDefinitionsEncoderComponent, "literalDomainName", std::to_string(static_cast<int32_t>(domain)));
}

void count(pugi::xml_node& node, const std::string& name, uint64_t value) {
    node.append_attribute(name.c_str()).set_value(static_cast<long long>(value));
}

void encodeReference(pugi::xml_node holder, const KTLTypeReference& reference) {
    pugi::xml_node node = child(holder, Keys::reference);
    attribute(node, Keys::domain, domainName(reference.domain()));
    attribute(node, Keys::namespaceUuid, reference.typeName().nameSpace().uuid().encoded());
    attribute(node, Keys::namespaceName, reference.typeName().nameSpace().name());
    attribute(node, Keys::name, reference.typeName().name());
}

// The four attributes of a declaration of a type, then its documentation.
template <class Declaration>
pugi::xml_node declaration(pugi::xml_node& list, const std::string& item, const Declaration& declared) {
    pugi::xml_node node = child(list, item);
    const TypeName& typeName = declared.typeName();
    attribute(node, Keys::namespaceUuid, typeName.nameSpace().uuid().encoded());
    attribute(node, Keys::namespaceName, typeName.nameSpace().name());
    attribute(node, Keys::name, typeName.name());
    attribute(node, Keys::runtimeId, declared.runtimeId().encoded());
    textChild(node, Keys::documentation, declared.documentation());
    return node;
}

} // namespace

void encodeType(pugi::xml_node holder, const std::shared_ptr<KTLType>& type);

namespace {

void encodeElement(pugi::xml_node holder, const std::string& kind, const std::shared_ptr<KTLType>& element) {
    pugi::xml_node node = child(holder, kind);
    encodeType(child(node, Keys::elementType), element);
}

void encodeTypes(pugi::xml_node holder, const std::string& kind, const std::vector<std::shared_ptr<KTLType>>& members) {
    pugi::xml_node node = child(holder, kind);
    pugi::xml_node list = child(node, Keys::types);
    for (const auto& member : members)
        encodeType(list, member);
}

} // namespace

void encodeType(pugi::xml_node holder, const std::shared_ptr<KTLType>& type) {
    const KTLType* t = type.get();
    if (const auto* reference = dynamic_cast<const KTLTypeReference*>(t))
        return encodeReference(holder, *reference);
    if (const auto* vec = dynamic_cast<const KTLTypeVec*>(t)) {
        pugi::xml_node node = child(holder, Keys::kindVec);
        count(node, Keys::size, vec->size());
        return encodeReference(child(node, Keys::elementType), *vec->elementType());
    }
    if (const auto* mat = dynamic_cast<const KTLTypeMat*>(t)) {
        pugi::xml_node node = child(holder, Keys::kindMat);
        count(node, Keys::columns, mat->columns());
        count(node, Keys::rows, mat->rows());
        return encodeReference(child(node, Keys::elementType), *mat->elementType());
    }
    if (const auto* tuple = dynamic_cast<const KTLTypeTuple*>(t))
        return encodeTypes(holder, Keys::kindTuple, tuple->types());
    if (const auto* optional = dynamic_cast<const KTLTypeOptional*>(t))
        return encodeElement(holder, Keys::kindOptional, optional->elementType());
    if (const auto* vector = dynamic_cast<const KTLTypeVector*>(t))
        return encodeElement(holder, Keys::kindVector, vector->elementType());
    if (const auto* set = dynamic_cast<const KTLTypeSet*>(t))
        return encodeElement(holder, Keys::kindSet, set->elementType());
    if (const auto* map = dynamic_cast<const KTLTypeMap*>(t)) {
        pugi::xml_node node = child(holder, Keys::kindMap);
        encodeType(child(node, Keys::keyType), map->keyType());
        encodeType(child(node, Keys::elementType), map->elementType());
        return;
    }
    if (const auto* variant = dynamic_cast<const KTLTypeVariant*>(t))
        return encodeTypes(holder, Keys::kindVariant, variant->types());
    if (const auto* xarray = dynamic_cast<const KTLTypeXArray*>(t))
        return encodeElement(holder, Keys::kindXArray, xarray->elementType());
    if (const auto* key = dynamic_cast<const KTLTypeKey*>(t)) {
        pugi::xml_node node = child(holder, Keys::kindKey);
        return encodeReference(child(node, Keys::elementType), *key->elementType());
    }
    // No model builds an empty slot; it is named by the base class.
    throw KTLErrors::unhandledType(kXmlKTLDefinitionsEncoderComponent, "encodeType", t ? t->representation() : "KTLType");
}

void encodeLiteral(pugi::xml_node holder, const std::shared_ptr<KTLLiteral>& literal) {
    if (const auto* list = dynamic_cast<const KTLLiteralList*>(literal.get())) {
        pugi::xml_node node = child(holder, Keys::literalList);
        pugi::xml_node members = child(node, Keys::members);
        for (const auto& member : list->members())
            encodeLiteral(members, member);
        return;
    }
    if (const auto* value = dynamic_cast<const KTLLiteralValue*>(literal.get())) {
        pugi::xml_node node = child(holder, Keys::literalValue);
        attribute(node, Keys::domain, literalDomainName(value->domain()));
        textChild(node, Keys::value, value->value());
        return;
    }
    throw KTLErrors::unhandledType(kXmlKTLDefinitionsEncoderComponent, "encodeLiteral", "LiteralBase");
}

namespace {

void encodePrototype(pugi::xml_node function, const KTLFunctionPrototype& prototype) {
    pugi::xml_node node = child(function, Keys::prototype);
    attribute(node, Keys::name, prototype.name());
    pugi::xml_node list = child(node, Keys::parameters);
    for (const auto& [name, type] : prototype.parameters()) {
        pugi::xml_node parameter = child(list, Keys::parameter);
        attribute(parameter, Keys::name, name);
        encodeType(child(parameter, Keys::type), type);
    }
    encodeType(child(node, Keys::returnType), prototype.returnType());
}

// Both pool lists hold "functionPool" items; `head` writes what a function
// carries before its children.
template <class Pool, class Head>
void encodePoolsInXmlKTLDefinitionsEncoder(pugi::xml_node root, const std::string& listName, const std::vector<std::shared_ptr<Pool>>& pools,
                 const Head& head) {
    pugi::xml_node list = child(root, listName);
    for (const auto& pool : pools) {
        pugi::xml_node node = child(list, Keys::functionPool);
        attribute(node, Keys::uuid, pool->uuid().encoded());
        attribute(node, Keys::name, pool->name());
        textChild(node, Keys::documentation, pool->documentation());
        pugi::xml_node functions = child(node, Keys::functions);
        for (const auto& function : pool->functions()) {
            pugi::xml_node functionNode = child(functions, Keys::function);
            head(functionNode, *function);
            textChild(functionNode, Keys::documentation, function->documentation());
            encodePrototype(functionNode, *function->prototype());
        }
    }
}

void encodeDocumentInXmlKTLDefinitionsEncoder(pugi::xml_document& document, const KTLDefinitions& definitions) {
    pugi::xml_node declarationNode = document.append_child(pugi::node_declaration);
    declarationNode.append_attribute("version").set_value("1.0");
    declarationNode.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child(Keys::definitions.c_str());
    attribute(root, "xmlns", Keys::ktlNamespace);

    pugi::xml_node concepts = child(root, Keys::concepts);
    for (const auto& concept_ : definitions.concepts) {
        pugi::xml_node node = declaration(concepts, Keys::conceptElement, *concept_);
        if (concept_->parent())
            encodeReference(child(node, Keys::parent), *concept_->parent());
    }
    pugi::xml_node clubs = child(root, Keys::clubs);
    for (const auto& club : definitions.clubs) {
        pugi::xml_node node = declaration(clubs, Keys::club, *club);
        pugi::xml_node members = child(node, Keys::members);
        for (const auto& member : club->members())
            encodeReference(members, *member);
    }
    pugi::xml_node enumerations = child(root, Keys::enumerations);
    for (const auto& enumeration : definitions.enumerations) {
        pugi::xml_node node = declaration(enumerations, Keys::enumeration, *enumeration);
        pugi::xml_node cases = child(node, Keys::cases);
        for (const auto& enumerationCase : enumeration->members()) {
            pugi::xml_node caseNode = child(cases, Keys::caseElement);
            attribute(caseNode, Keys::name, enumerationCase->name());
            textChild(caseNode, Keys::documentation, enumerationCase->documentation());
        }
    }
    pugi::xml_node structures = child(root, Keys::structures);
    for (const auto& structure : definitions.structures) {
        pugi::xml_node node = declaration(structures, Keys::structure, *structure);
        pugi::xml_node fields = child(node, Keys::fields);
        for (const auto& field : structure->fields()) {
            pugi::xml_node fieldNode = child(fields, Keys::field);
            attribute(fieldNode, Keys::name, field->name());
            textChild(fieldNode, Keys::documentation, field->documentation());
            encodeType(child(fieldNode, Keys::type), field->type());
            encodeLiteral(child(fieldNode, Keys::defaultValue), field->defaultValue());
        }
    }
    pugi::xml_node attachments = child(root, Keys::attachments);
    for (const auto& attachment : definitions.attachments) {
        pugi::xml_node node = declaration(attachments, Keys::attachment, *attachment);
        encodeType(child(node, Keys::keyType), attachment->keyType());
        encodeType(child(node, Keys::documentType), attachment->documentType());
    }
    encodePoolsInXmlKTLDefinitionsEncoder(root, Keys::functionPools, definitions.functionPools, [](pugi::xml_node&, const KTLFunction&) {});
    encodePoolsInXmlKTLDefinitionsEncoder(root, Keys::attachmentFunctionPools, definitions.attachmentFunctionPools,
                [](pugi::xml_node& node, const KTLAttachmentFunction& function) {
                    node.append_attribute(Keys::isMutable.c_str()).set_value(function.isMutable() ? "true" : "false");
                });
}

} // namespace

std::string to_string(const std::shared_ptr<KTLDefinitions>& definitions, int32_t indent) {
    pugi::xml_document document;
    encodeDocumentInXmlKTLDefinitionsEncoder(document, *definitions);
    return XmlDocumentText::save(document, indent);
}

} // namespace Korvid::XmlKTLDefinitionsEncoder
