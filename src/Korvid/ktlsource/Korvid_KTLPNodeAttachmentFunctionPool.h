/*
 * Node for a pool of attachment functions, named and identified by a uuid. The tokens are set at
 * construction and the functions are added later, so a new pool is an empty one.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_KTLPNodeAttachmentFunction.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

class NodeAttachmentFunctionPool final : public Node {
public:
    NodeAttachmentFunctionPool(antlr4::Token* startToken, antlr4::Token* nameToken, antlr4::Token* uuidToken,
                               antlr4::Token* documentationToken);
    static std::shared_ptr<NodeAttachmentFunctionPool> make(antlr4::Token* startToken, antlr4::Token* nameToken,
                                                            antlr4::Token* uuidToken,
                                                            antlr4::Token* documentationToken);
    antlr4::Token* token() const override { return startToken; }
    std::string kind() const override;
    std::string representation() const override { return tokenText(nameToken); }
    // Not stored: a caller that needs it often should keep the result.
    UUId uuid() const;

    antlr4::Token* nameToken;
    antlr4::Token* uuidToken;
    antlr4::Token* documentationToken;
    // Shared ownership, so a function node can outlive its pool, though not the tokens it points
    // to.
    std::vector<std::shared_ptr<NodeAttachmentFunction>> functions;
    antlr4::Token* startToken;
};

} // namespace Korvid::KTLP
