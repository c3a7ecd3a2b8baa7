/*
 * Tree node for variant<…>, built on the member list of NodeTypeList.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_KTLPNodeTypeList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

// Has to stay final: visitTypeNode() asserts it and matches the exact class.
class NodeTypeVariant final : public NodeTypeList {
public:
    using NodeTypeList::NodeTypeList;
    static std::shared_ptr<NodeTypeVariant> make(antlr4::Token* startToken,
                                                 std::vector<std::shared_ptr<Node>> types);
    std::string kind() const override;
};

} // namespace Korvid::KTLP
