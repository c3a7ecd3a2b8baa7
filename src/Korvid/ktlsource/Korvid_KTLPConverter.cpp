#include "Korvid_KTLPConverter.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLConvertErrors.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLPLiterals.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLSourceMap.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeVisit.h"
#include "Korvid_StringHelper.h"

#include <Token.h>

namespace Korvid::KTLP {

namespace {

const std::string kKTLPConverterComponent = "Korvid.KTLP.Converter";

std::string documentation(const antlr4::Token* token) {
    return token ? StringHelper::trimEnds(token->getText(), 3) : std::string();
}

std::shared_ptr<KTLSourceSpan> tokenSpan(const antlr4::Token* token) {
    if (!token)
        return nullptr;
    return KTLSourceSpan::make(token->getLine(), token->getStartIndex(), token->getStopIndex());
}

std::shared_ptr<KTLSourceSpan> rangeSpan(const antlr4::Token* first, const antlr4::Token* last) {
    if (!first || !last)
        return nullptr;
    return KTLSourceSpan::make(first->getLine(), first->getStartIndex(), last->getStopIndex());
}

std::shared_ptr<KTLSourceSpan> headSpan(const antlr4::Token* first, const antlr4::Token* name) {
    if (!first || !name || name->getStartIndex() == 0)
        return nullptr;
    return KTLSourceSpan::make(first->getLine(), first->getStartIndex(), name->getStartIndex() - 1);
}

template <class T>
void recordDeclaration(KTLSourceMap* map, const T& node, std::string identifier) {
    if (map)
        map->append(KTLSourceDeclaration::make(node.typeName(), std::move(identifier), tokenSpan(node.nameToken),
                                               rangeSpan(node.token(), node.stopToken),
                                               tokenSpan(node.documentationToken)));
}

} // namespace

Converter::Converter(std::shared_ptr<DefinitionsInspector> inspector, std::shared_ptr<KTLSourceMap> sourceMap)
    : inspector(std::move(inspector)), sourceMap(std::move(sourceMap)) {
    for (const auto& membership : this->inspector->definitions()->memberships)
        membersByClub[membership->resolvedClub.value()].push_back(membership->resolvedConcept.value());
}

std::shared_ptr<KTLDefinitions> Converter::convert(const std::shared_ptr<Definitions>& definitions,
                                                   const std::shared_ptr<KTLSourceMap>& sourceMap) {
    Converter converter(DefinitionsInspector::make(definitions), sourceMap);
    auto result = KTLDefinitions::make();
    if (sourceMap)
        for (const auto& node : definitions->nameSpaces)
            sourceMap->append(
                KTLSourceNameSpace::make(node->nameSpace, tokenSpan(node->nameToken), tokenSpan(node->uuidToken)));
    auto all = [](const auto& nodes, auto&& convertOne) {
        std::vector<decltype(convertOne(nodes.front()))> converted;
        converted.reserve(nodes.size());
        for (const auto& node : nodes)
            converted.push_back(convertOne(node));
        return converted;
    };
    result->concepts = all(definitions->concepts, [&](const auto& node) { return converter.convertConcept(node); });
    result->clubs = all(definitions->clubs, [&](const auto& node) { return converter.convertClub(node); });
    result->enumerations =
        all(definitions->enumerations, [&](const auto& node) { return converter.convertEnumeration(node); });
    result->structures =
        all(definitions->structures, [&](const auto& node) { return converter.convertStructure(node); });
    result->attachments =
        all(definitions->attachments, [&](const auto& node) { return converter.convertAttachment(node); });
    result->functionPools = converter.convertFunctionPools();
    result->attachmentFunctionPools = converter.convertAttachmentFunctionPools();
    return result;
}

std::shared_ptr<KTLConcept> Converter::convertConcept(const std::shared_ptr<NodeConcept>& node) {
    std::shared_ptr<KTLTypeReference> parent;
    if (node->isaToken)
        parent = KTLTypeReference::make(node->resolvedParent.value(), KTLTypeReferenceDomain::Concept);
    if (sourceMap) {
        recordDeclaration(sourceMap.get(), *node, node->typeName().representation());
        if (node->isaToken)
            recordReference(node->isaToken, node->resolvedParent);
    }
    return KTLConcept::make(node->typeName(), std::move(parent), documentation(node->documentationToken),
                            UUId::Invalid());
}

std::shared_ptr<KTLClub> Converter::convertClub(const std::shared_ptr<NodeClub>& node) {
    TypeName typeName = node->typeName();
    std::vector<std::shared_ptr<KTLTypeReference>> members;
    auto found = membersByClub.find(typeName);
    if (found != membersByClub.end())
        for (const auto& member : found->second)
            members.push_back(KTLTypeReference::make(member, KTLTypeReferenceDomain::Concept));
    recordDeclaration(sourceMap.get(), *node, typeName.representation());
    return KTLClub::make(std::move(typeName), std::move(members), documentation(node->documentationToken),
                         UUId::Invalid());
}

std::shared_ptr<KTLEnumeration> Converter::convertEnumeration(const std::shared_ptr<NodeEnumeration>& node) {
    std::vector<std::shared_ptr<KTLEnumerationCase>> cases;
    cases.reserve(node->cases.size());
    for (const auto& enumerationCase : node->cases)
        cases.push_back(KTLEnumerationCase::make(enumerationCase->name(), documentation(enumerationCase->documentation)));
    if (sourceMap) {
        TypeName typeName = node->typeName();
        recordDeclaration(sourceMap.get(), *node, typeName.representation());
        for (const auto& enumerationCase : node->cases)
            sourceMap->append(KTLSourceCase::make(typeName, enumerationCase->name(),
                                                  tokenSpan(enumerationCase->identifier),
                                                  tokenSpan(enumerationCase->documentation)));
    }
    return KTLEnumeration::make(node->typeName(), std::move(cases), documentation(node->documentationToken),
                                UUId::Invalid());
}

std::shared_ptr<KTLStructure> Converter::convertStructure(const std::shared_ptr<NodeStructure>& node) {
    std::vector<std::shared_ptr<KTLStructureField>> fields;
    fields.reserve(node->fields.size());
    for (const auto& field : node->fields) {
        auto type = convertTypeNodeAndRecord(field->type);
        fields.push_back(KTLStructureField::make(field->name(), std::move(type), convertLiteral(field->defaultValue),
                                                 documentation(field->documentationToken)));
    }
    if (sourceMap) {
        TypeName typeName = node->typeName();
        recordDeclaration(sourceMap.get(), *node, typeName.representation());
        for (const auto& field : node->fields)
            sourceMap->append(KTLSourceField::make(
                typeName, field->name(), tokenSpan(field->nameToken), headSpan(field->startToken, field->nameToken),
                rangeSpan(field->startToken, field->stopToken), tokenSpan(field->documentationToken),
                rangeSpan(field->defaultValueStartToken, field->defaultValueStopToken)));
    }
    return KTLStructure::make(node->typeName(), std::move(fields), documentation(node->documentationToken),
                              UUId::Invalid());
}

std::shared_ptr<KTLAttachment> Converter::convertAttachment(const std::shared_ptr<NodeAttachment>& node) {
    auto keyType = convertTypeName(node->resolvedKey.value());
    auto documentType = convertTypeNodeAndRecord(node->documentType);
    if (sourceMap) {
        recordDeclaration(sourceMap.get(), *node, node->identity());
        recordReference(node->keyToken, node->resolvedKey);
    }
    return KTLAttachment::make(node->typeName(), std::move(keyType), std::move(documentType),
                               documentation(node->documentationToken), UUId::Invalid());
}

std::vector<std::shared_ptr<KTLFunctionPool>> Converter::convertFunctionPools() {
    std::vector<std::shared_ptr<KTLFunctionPool>> pools;
    for (const auto& pool : inspector->definitions()->functionPools) {
        UUId uuid = pool->uuid();
        std::vector<std::shared_ptr<KTLFunction>> functions;
        for (const auto& function : pool->functions)
            functions.push_back(KTLFunction::make(
                convertFunctionPrototype(function->representation(), function->parameters, function->returnType),
                documentation(function->documentationToken)));
        pools.push_back(KTLFunctionPool::make(uuid, pool->representation(), std::move(functions),
                                              documentation(pool->documentationToken)));
    }
    return pools;
}

std::vector<std::shared_ptr<KTLAttachmentFunctionPool>> Converter::convertAttachmentFunctionPools() {
    std::vector<std::shared_ptr<KTLAttachmentFunctionPool>> pools;
    for (const auto& pool : inspector->definitions()->attachmentFunctionPools) {
        UUId uuid = pool->uuid();
        std::vector<std::shared_ptr<KTLAttachmentFunction>> functions;
        for (const auto& function : pool->functions)
            functions.push_back(KTLAttachmentFunction::make(
                function->isMutable,
                convertFunctionPrototype(function->representation(), function->parameters, function->returnType),
                documentation(function->documentationToken)));
        pools.push_back(KTLAttachmentFunctionPool::make(uuid, pool->representation(), std::move(functions),
                                                        documentation(pool->documentationToken)));
    }
    return pools;
}

std::shared_ptr<KTLFunctionPrototype> Converter::convertFunctionPrototype(
    std::string name, const std::vector<std::shared_ptr<FunctionParameter>>& parameters,
    const std::shared_ptr<Node>& returnType) {
    KTLFunctionPrototype::Parameters converted;
    converted.reserve(parameters.size());
    for (const auto& parameter : parameters)
        converted.emplace_back(parameter->name(), convertTypeNodeAndRecord(parameter->type));
    auto returned = convertTypeNodeAndRecord(returnType);
    return KTLFunctionPrototype::make(std::move(name), std::move(converted), std::move(returned));
}

std::shared_ptr<KTLTypeReference> Converter::convertTypeName(const TypeName& typeName) {
    auto result = inspector->resolve(typeName.representation(), NameSpace::global());
    if (result.isAny())
        return KTLTypeReference::typeAny();
    if (result.isAnyConcept())
        return KTLTypeReference::typeAnyConcept();
    if (result.isPrimitive())
        return KTLTypeReference::byName(typeName.name());
    if (result.isConcept())
        return KTLTypeReference::make(typeName, KTLTypeReferenceDomain::Concept);
    if (result.isClub())
        return KTLTypeReference::make(typeName, KTLTypeReferenceDomain::Club);
    if (result.isEnumeration())
        return KTLTypeReference::make(typeName, KTLTypeReferenceDomain::Enumeration);
    if (result.isStructure())
        return KTLTypeReference::make(typeName, KTLTypeReferenceDomain::Structure);
    throw KTLConvertErrors::typeNameNotResolved(kKTLPConverterComponent, "convertTypeName", typeName);
}

void Converter::recordReference(const antlr4::Token* token, const std::optional<TypeName>& referent) {
    sourceMap->append(KTLSourceReference::make(tokenSpan(token), referent));
}

std::shared_ptr<KTLType> Converter::convertTypeNode(const std::shared_ptr<Node>& node) {
    if (!node)
        throw KTLConvertErrors::unsupportedType(kKTLPConverterComponent, "convertTypeNode", "");
    using Result = std::shared_ptr<KTLType>;
    auto members = [&](const std::vector<std::shared_ptr<Node>>& types) {
        std::vector<std::shared_ptr<KTLType>> converted;
        converted.reserve(types.size());
        for (const auto& type : types)
            converted.push_back(convertTypeNodeAndRecord(type));
        return converted;
    };
    return visitTypeNode(*node, Overloaded{
        [&](const NodeTypeKey& key) -> Result {
            if (sourceMap)
                recordReference(key.token(), key.resolvedTypeName);
            return KTLTypeKey::make(convertTypeName(key.resolvedTypeName.value()));
        },
        [](const NodeTypeVec& vec) -> Result {
            return KTLTypeVec::make(KTLTypeReference::byName(vec.elementName), static_cast<uint64_t>(vec.size));
        },
        [](const NodeTypeMat& mat) -> Result {
            return KTLTypeMat::make(KTLTypeReference::byName(mat.elementName), static_cast<uint64_t>(mat.columns),
                                    static_cast<uint64_t>(mat.rows));
        },
        [&](const NodeTypeTuple& tuple) -> Result { return KTLTypeTuple::make(members(tuple.types)); },
        [&](const NodeTypeOptional& optional) -> Result {
            return KTLTypeOptional::make(convertTypeNodeAndRecord(optional.elementType));
        },
        [&](const NodeTypeVector& vector) -> Result {
            return KTLTypeVector::make(convertTypeNodeAndRecord(vector.elementType));
        },
        [&](const NodeTypeSet& set) -> Result { return KTLTypeSet::make(convertTypeNodeAndRecord(set.elementType)); },
        [&](const NodeTypeMap& map) -> Result {
            auto key = convertTypeNodeAndRecord(map.keyType);
            auto value = convertTypeNodeAndRecord(map.elementType);
            return KTLTypeMap::make(std::move(key), std::move(value));
        },
        [&](const NodeTypeVariant& variant) -> Result { return KTLTypeVariant::make(members(variant.types)); },
        [&](const NodeTypeXArray& xarray) -> Result {
            return KTLTypeXArray::make(convertTypeNodeAndRecord(xarray.elementType));
        },
        [&](const NodeTypeReference& reference) -> Result {
            if (sourceMap)
                recordReference(reference.token(), reference.resolvedTypeName);
            return convertTypeName(reference.resolvedTypeName.value());
        },
        [&](StrayTypeNode) -> Result {
            throw KTLConvertErrors::unsupportedType(kKTLPConverterComponent, "convertTypeNode", node->representation());
        },
    });
}

std::shared_ptr<KTLType> Converter::convertTypeNodeAndRecord(const std::shared_ptr<Node>& node) {
    auto type = convertTypeNode(node);
    if (sourceMap)
        sourceMap->append(KTLSourceType::make(rangeSpan(node->token(), node->stopToken), type->representation()));
    return type;
}

std::shared_ptr<KTLLiteral> Converter::convertLiteral(const std::shared_ptr<Literal>& literal) {
    if (!literal)
        return KTLLiteralValue::make(KTLLiteralDomain::None, "");
    if (std::dynamic_pointer_cast<LiteralBoolTrue>(literal))
        return KTLLiteralValue::make(KTLLiteralDomain::Boolean, "true");
    if (std::dynamic_pointer_cast<LiteralBoolFalse>(literal))
        return KTLLiteralValue::make(KTLLiteralDomain::Boolean, "false");
    if (auto number = std::dynamic_pointer_cast<LiteralNumber>(literal)) {
        if (number->kind() == 1)
            return KTLLiteralValue::make(KTLLiteralDomain::Float, number->canonicalText());
        if (number->kind() == 2)
            return KTLLiteralValue::make(KTLLiteralDomain::Double, number->canonicalText());
        return KTLLiteralValue::make(KTLLiteralDomain::Integer, number->text());
    }
    if (auto string = std::dynamic_pointer_cast<LiteralString>(literal))
        return KTLLiteralValue::make(KTLLiteralDomain::String, StringHelper::unescaped(string->text()));
    if (auto uuid = std::dynamic_pointer_cast<LiteralUUId>(literal))
        return KTLLiteralValue::make(KTLLiteralDomain::UUId, uuid->text());
    if (auto enumerationCase = std::dynamic_pointer_cast<LiteralEnumerationCase>(literal))
        return KTLLiteralValue::make(KTLLiteralDomain::EnumerationCase, enumerationCase->text());
    if (auto list = std::dynamic_pointer_cast<LiteralList>(literal)) {
        KTLLiteralList::Members members;
        members.reserve(list->members.size());
        for (const auto& member : list->members)
            members.push_back(convertLiteral(member));
        return KTLLiteralList::make(std::move(members));
    }
    return KTLLiteralValue::make(KTLLiteralDomain::None, "");
}

} // namespace Korvid::KTLP
