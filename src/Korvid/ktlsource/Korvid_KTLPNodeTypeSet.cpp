/*
 * Creates set<…> nodes; the shared one-element base renders them with the keyword returned here.
 */
#include "Korvid_KTLPNodeTypeSet.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

std::shared_ptr<NodeTypeSet> NodeTypeSet::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeSet>(startToken, std::move(elementType));
}

std::string NodeTypeSet::kind() const { return KTLKeywords::setKeyword; }

} // namespace Korvid::KTLP
