/*
 * Tree node for one membership statement, which holds club and concept both as written tokens and
 * as resolved names. The namespace recursion check treats nameSpace as the side that depends on
 * the other two.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <optional>
#include <string>

namespace Korvid::KTLP {

class NodeMembership final : public Node {
public:
    NodeMembership(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* clubToken,
                   antlr4::Token* conceptToken);
    static std::shared_ptr<NodeMembership> make(NameSpace nameSpace, antlr4::Token* startToken,
                                                antlr4::Token* clubToken, antlr4::Token* conceptToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    // "membership<Club, Concept>", as written.
    std::string representation() const override;
    std::string clubName() const { return tokenText(clubToken); }
    std::string conceptName() const { return tokenText(conceptToken); }

    NameSpace nameSpace;
    antlr4::Token* clubToken;
    antlr4::Token* conceptToken;
    // Empty until the name is resolved; the namespace recursion check skips an empty one, so it
    // has to run after resolution.
    std::optional<TypeName> resolvedClub;
    std::optional<TypeName> resolvedConcept;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
