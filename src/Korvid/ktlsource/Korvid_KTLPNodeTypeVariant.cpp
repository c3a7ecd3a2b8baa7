/*
 * Creates variant<…> nodes; the list of alternatives keeps the order it was passed in, and the
 * base class renders it.
 */
#include "Korvid_KTLPNodeTypeVariant.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

std::shared_ptr<NodeTypeVariant> NodeTypeVariant::make(antlr4::Token* startToken,
                                                       std::vector<std::shared_ptr<Node>> types) {
    return std::make_shared<NodeTypeVariant>(startToken, std::move(types));
}

std::string NodeTypeVariant::kind() const { return KTLKeywords::variantKeyword; }

} // namespace Korvid::KTLP
