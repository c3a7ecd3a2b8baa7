/*
 * Creates vector<…> nodes, whose element may itself be a composite type; the base class renders
 * the nesting.
 */
#include "Korvid_KTLPNodeTypeVector.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

std::shared_ptr<NodeTypeVector> NodeTypeVector::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeVector>(startToken, std::move(elementType));
}

std::string NodeTypeVector::kind() const { return KTLKeywords::vectorKeyword; }

} // namespace Korvid::KTLP
