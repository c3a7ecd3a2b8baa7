/*
 * Tree node for tuple<…>; storage and rendering of the members come from NodeTypeList, and the
 * class adds its own kind.
 */
#pragma once

#include "Korvid_KTLPNode.h"
#include "Korvid_KTLPNodeTypeList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid::KTLP {

class NodeTypeTuple final : public NodeTypeList {
public:
    using NodeTypeList::NodeTypeList;
    static std::shared_ptr<NodeTypeTuple> make(antlr4::Token* startToken, std::vector<std::shared_ptr<Node>> types);
    std::string kind() const override;
};

} // namespace Korvid::KTLP
