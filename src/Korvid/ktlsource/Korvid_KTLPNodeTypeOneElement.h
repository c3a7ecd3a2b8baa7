/*
 * Base for type nodes that wrap a single child type; a derived class adds the keyword through
 * kind().
 */
#pragma once

#include "Korvid_KTLPNode.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvid::KTLP {

// optional<…>, vector<…>, set<…> and xarray<…>: one element.
class NodeTypeOneElement : public Node {
public:
    NodeTypeOneElement(antlr4::Token* startToken, std::shared_ptr<Node> elementType);
    antlr4::Token* token() const override { return startToken; }
    std::string representation() const override;

    // Must not be null when representation() runs.
    std::shared_ptr<Node> elementType;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
