/*
 * Tree node for key<…>, a leaf of the type tree: its operand is a name, not a child node.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <optional>
#include <string>

namespace Korvid::KTLP {

class NodeTypeKey final : public Node {
public:
    NodeTypeKey(NameSpace nameSpace, antlr4::Token* nameToken, std::string name);
    static std::shared_ptr<NodeTypeKey> make(NameSpace nameSpace, antlr4::Token* nameToken, std::string name);
    antlr4::Token* token() const override { return nameToken; }
    std::string kind() const override;
    std::string representation() const override;

    NameSpace nameSpace;
    std::string name;
    // While this is empty, the namespace recursion check counts no dependency for the key.
    std::optional<TypeName> resolvedTypeName;
    antlr4::Token* nameToken;
};

} // namespace Korvid::KTLP
