/*
 * Tree node for a type named directly, a leaf that the recursion checks turn into a dependency.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <optional>
#include <string>

namespace Korvid::KTLP {

class NodeTypeReference final : public Node {
public:
    NodeTypeReference(NameSpace nameSpace, antlr4::Token* nameToken, std::string name);
    static std::shared_ptr<NodeTypeReference> make(NameSpace nameSpace, antlr4::Token* nameToken, std::string name);
    antlr4::Token* token() const override { return nameToken; }
    std::string kind() const override;
    std::string representation() const override { return name; }

    NameSpace nameSpace;
    // Empty until the name is resolved, and those checks pass over an empty one. representation()
    // keeps to the written name.
    std::optional<TypeName> resolvedTypeName;
    antlr4::Token* nameToken;
    std::string name;
};

} // namespace Korvid::KTLP
