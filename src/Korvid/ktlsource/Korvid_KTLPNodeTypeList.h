/*
 * Base for type nodes with a list of child types; it renders them, and a derived class adds its
 * kind().
 */
#pragma once

#include "Korvid_KTLPNode.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

// tuple<…> and variant<…>: a list of members.
class NodeTypeList : public Node {
public:
    NodeTypeList(antlr4::Token* startToken, std::vector<std::shared_ptr<Node>> types);
    antlr4::Token* token() const override { return startToken; }
    std::string representation() const override;

    // Kept in the order passed, which representation() and typeMembers() follow.
    std::vector<std::shared_ptr<Node>> types;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
