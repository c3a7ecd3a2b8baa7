/*
 * Tree node for map<…>, a composite with exactly two child types.
 */
#pragma once

#include "Korvid_KTLPNode.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

class NodeTypeMap final : public Node {
public:
    NodeTypeMap(antlr4::Token* startToken, std::shared_ptr<Node> keyType, std::shared_ptr<Node> elementType);
    static std::shared_ptr<NodeTypeMap> make(antlr4::Token* startToken, std::shared_ptr<Node> keyType,
                                             std::shared_ptr<Node> elementType);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override;

    // The key comes first in the constructor, the rendering and typeMembers(). Both children have
    // the same static type, so the compiler does not notice a swap.
    std::shared_ptr<Node> keyType;
    std::shared_ptr<Node> elementType;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
