/*
 * Tree node for optional<…>, which inherits constructor, child and rendering from
 * NodeTypeOneElement and adds its own kind.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_KTLPNodeTypeOneElement.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

class NodeTypeOptional final : public NodeTypeOneElement {
public:
    using NodeTypeOneElement::NodeTypeOneElement;
    static std::shared_ptr<NodeTypeOptional> make(antlr4::Token* startToken, std::shared_ptr<Node> elementType);
    std::string kind() const override;
};

} // namespace Korvid::KTLP
