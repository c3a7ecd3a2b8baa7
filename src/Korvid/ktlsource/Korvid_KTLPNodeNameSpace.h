/*
 * Tree node for one namespace header. Name and uuid come from the NameSpace value; the name token
 * marks the place where the recursion check reports.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>

namespace Korvid::KTLP {

class NodeNameSpace final : public Node {
public:
    NodeNameSpace(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                  antlr4::Token* uuidToken);
    static std::shared_ptr<NodeNameSpace> make(NameSpace nameSpace, antlr4::Token* startToken,
                                               antlr4::Token* nameToken, antlr4::Token* uuidToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return nameSpace.name(); }
    const UUId& uuid() const { return nameSpace.uuid(); }

    // Also the key under which the recursion check finds this header's dependencies, so headers of
    // one namespace share them.
    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* uuidToken;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
