/*
 * Tree node for xarray<…>, which differs from the other one-element types by its class and its
 * kind alone.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_KTLPNodeTypeOneElement.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

class NodeTypeXArray final : public NodeTypeOneElement {
public:
    using NodeTypeOneElement::NodeTypeOneElement;
    static std::shared_ptr<NodeTypeXArray> make(antlr4::Token* startToken, std::shared_ptr<Node> elementType);
    std::string kind() const override;
};

} // namespace Korvid::KTLP
