/*
 * Tree node for one enumeration declaration, which gives its name both as written and qualified by
 * the namespace it stands in. Texts are read from the tokens at the time of the call, so the token
 * objects must outlive the node.
 */
#pragma once

#include "Korvid_KTLPEnumerationCase.h"
#include "Korvid_KTLPNode.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

class NodeEnumeration final : public Node {
public:
    NodeEnumeration(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* nameToken,
                    antlr4::Token* documentationToken);
    static std::shared_ptr<NodeEnumeration> make(NameSpace nameSpace, antlr4::Token* startToken,
                                                 antlr4::Token* nameToken, antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    // Built anew per call from the stored namespace and the name token.
    TypeName typeName() const { return TypeName(nameSpace, tokenText(nameToken)); }

    NameSpace nameSpace;
    antlr4::Token* nameToken;
    antlr4::Token* documentationToken;
    std::vector<std::shared_ptr<EnumerationCase>> cases;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
