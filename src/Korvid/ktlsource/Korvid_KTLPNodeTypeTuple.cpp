/*
 * Creates tuple<…> nodes from a ready list of member types, which is moved and not copied into the
 * node.
 */
#include "Korvid_KTLPNodeTypeTuple.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

std::shared_ptr<NodeTypeTuple> NodeTypeTuple::make(antlr4::Token* startToken, std::vector<std::shared_ptr<Node>> types) {
    return std::make_shared<NodeTypeTuple>(startToken, std::move(types));
}

std::string NodeTypeTuple::kind() const { return KTLKeywords::tupleKeyword; }

} // namespace Korvid::KTLP
