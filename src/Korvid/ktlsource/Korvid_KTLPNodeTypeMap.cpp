/*
 * Creates map type nodes and renders them by way of their two child types.
 */
#include "Korvid_KTLPNodeTypeMap.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

NodeTypeMap::NodeTypeMap(antlr4::Token* startToken, std::shared_ptr<Node> keyType, std::shared_ptr<Node> elementType)
    : keyType(std::move(keyType)), elementType(std::move(elementType)), startToken(startToken) {}

std::shared_ptr<NodeTypeMap> NodeTypeMap::make(antlr4::Token* startToken, std::shared_ptr<Node> keyType,
                                               std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeMap>(startToken, std::move(keyType), std::move(elementType));
}

std::string NodeTypeMap::kind() const { return KTLKeywords::mapKeyword; }

std::string NodeTypeMap::representation() const {
    // Both children are dereferenced, so neither may be null. Nested types render themselves: key
    // string and element vector<A> give "string, vector<A>" between the brackets.
    return bracketedType(KTLKeywords::mapKeyword, keyType->representation() + ", " + elementType->representation());
}

} // namespace Korvid::KTLP
