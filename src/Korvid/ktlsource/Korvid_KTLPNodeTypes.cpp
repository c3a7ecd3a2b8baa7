#include "Korvid_KTLPNodeTypes.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"

#include <utility>

namespace Korvid::KTLP {

namespace {

std::string bracketed(const std::string& keyword, const std::string& inside) { return keyword + "<" + inside + ">"; }

} // namespace

NodeTypeKey::NodeTypeKey(NameSpace nameSpace, antlr4::Token* nameToken, std::string name)
    : nameSpace(std::move(nameSpace)), name(std::move(name)), nameToken(nameToken) {}

std::shared_ptr<NodeTypeKey> NodeTypeKey::make(NameSpace nameSpace, antlr4::Token* nameToken, std::string name) {
    return std::make_shared<NodeTypeKey>(std::move(nameSpace), nameToken, std::move(name));
}

std::string NodeTypeKey::kind() const { return KTLKeywords::keyKeyword; }

std::string NodeTypeKey::representation() const { return bracketed(KTLKeywords::keyKeyword, name); }

NodeTypeVec::NodeTypeVec(antlr4::Token* nameToken, std::string elementName, int64_t size)
    : elementName(std::move(elementName)), size(size), nameToken(nameToken) {}

std::shared_ptr<NodeTypeVec> NodeTypeVec::make(antlr4::Token* nameToken, std::string elementName, int64_t size) {
    return std::make_shared<NodeTypeVec>(nameToken, std::move(elementName), size);
}

std::string NodeTypeVec::kind() const { return KTLKeywords::vecKeyword; }

std::string NodeTypeVec::representation() const {
    return bracketed(KTLKeywords::vecKeyword, elementName + ", " + std::to_string(size));
}

NodeTypeMat::NodeTypeMat(antlr4::Token* nameToken, std::string elementName, int64_t columns, int64_t rows)
    : elementName(std::move(elementName)), columns(columns), rows(rows), nameToken(nameToken) {}

std::shared_ptr<NodeTypeMat> NodeTypeMat::make(antlr4::Token* nameToken, std::string elementName, int64_t columns,
                                               int64_t rows) {
    return std::make_shared<NodeTypeMat>(nameToken, std::move(elementName), columns, rows);
}

std::string NodeTypeMat::kind() const { return KTLKeywords::matKeyword; }

std::string NodeTypeMat::representation() const {
    return bracketed(KTLKeywords::matKeyword,
                     elementName + ", " + std::to_string(columns) + ", " + std::to_string(rows));
}

NodeTypeOneElement::NodeTypeOneElement(antlr4::Token* startToken, std::shared_ptr<Node> elementType)
    : elementType(std::move(elementType)), startToken(startToken) {}

std::string NodeTypeOneElement::representation() const { return bracketed(kind(), elementType->representation()); }

std::shared_ptr<NodeTypeOptional> NodeTypeOptional::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeOptional>(startToken, std::move(elementType));
}

std::string NodeTypeOptional::kind() const { return KTLKeywords::optionalKeyword; }

std::shared_ptr<NodeTypeVector> NodeTypeVector::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeVector>(startToken, std::move(elementType));
}

std::string NodeTypeVector::kind() const { return KTLKeywords::vectorKeyword; }

std::shared_ptr<NodeTypeSet> NodeTypeSet::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeSet>(startToken, std::move(elementType));
}

std::string NodeTypeSet::kind() const { return KTLKeywords::setKeyword; }

std::shared_ptr<NodeTypeXArray> NodeTypeXArray::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeXArray>(startToken, std::move(elementType));
}

std::string NodeTypeXArray::kind() const { return KTLKeywords::xarrayKeyword; }

NodeTypeMap::NodeTypeMap(antlr4::Token* startToken, std::shared_ptr<Node> keyType, std::shared_ptr<Node> elementType)
    : keyType(std::move(keyType)), elementType(std::move(elementType)), startToken(startToken) {}

std::shared_ptr<NodeTypeMap> NodeTypeMap::make(antlr4::Token* startToken, std::shared_ptr<Node> keyType,
                                               std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeMap>(startToken, std::move(keyType), std::move(elementType));
}

std::string NodeTypeMap::kind() const { return KTLKeywords::mapKeyword; }

std::string NodeTypeMap::representation() const {
    return bracketed(KTLKeywords::mapKeyword, keyType->representation() + ", " + elementType->representation());
}

NodeTypeList::NodeTypeList(antlr4::Token* startToken, std::vector<std::shared_ptr<Node>> types)
    : types(std::move(types)), startToken(startToken) {}

std::string NodeTypeList::representation() const {
    std::vector<std::string> members;
    members.reserve(types.size());
    for (const auto& type : types)
        members.push_back(type->representation());
    return bracketed(kind(), StringHelper::join(members, ", "));
}

std::shared_ptr<NodeTypeTuple> NodeTypeTuple::make(antlr4::Token* startToken, std::vector<std::shared_ptr<Node>> types) {
    return std::make_shared<NodeTypeTuple>(startToken, std::move(types));
}

std::string NodeTypeTuple::kind() const { return KTLKeywords::tupleKeyword; }

std::shared_ptr<NodeTypeVariant> NodeTypeVariant::make(antlr4::Token* startToken,
                                                       std::vector<std::shared_ptr<Node>> types) {
    return std::make_shared<NodeTypeVariant>(startToken, std::move(types));
}

std::string NodeTypeVariant::kind() const { return KTLKeywords::variantKeyword; }

NodeTypeReference::NodeTypeReference(NameSpace nameSpace, antlr4::Token* nameToken, std::string name)
    : nameSpace(std::move(nameSpace)), nameToken(nameToken), name(std::move(name)) {}

std::shared_ptr<NodeTypeReference> NodeTypeReference::make(NameSpace nameSpace, antlr4::Token* nameToken,
                                                           std::string name) {
    return std::make_shared<NodeTypeReference>(std::move(nameSpace), nameToken, std::move(name));
}

std::string NodeTypeReference::kind() const { return "reference"; }

std::vector<const std::shared_ptr<Node>*> typeMembers(const Node& node) {
    std::vector<const std::shared_ptr<Node>*> members;
    if (auto list = dynamic_cast<const NodeTypeList*>(&node)) {
        for (const auto& type : list->types)
            members.push_back(&type);
    } else if (auto one = dynamic_cast<const NodeTypeOneElement*>(&node)) {
        members.push_back(&one->elementType);
    } else if (auto map = dynamic_cast<const NodeTypeMap*>(&node)) {
        members.push_back(&map->keyType);
        members.push_back(&map->elementType);
    }
    return members;
}

} // namespace Korvid::KTLP
