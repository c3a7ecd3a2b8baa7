/*
 * Creates optional<…> nodes and supplies the keyword that the base class puts before the element
 * in its rendering.
 */
#include "Korvid_KTLPNodeTypeOptional.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

std::shared_ptr<NodeTypeOptional> NodeTypeOptional::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeOptional>(startToken, std::move(elementType));
}

std::string NodeTypeOptional::kind() const { return KTLKeywords::optionalKeyword; }

} // namespace Korvid::KTLP
