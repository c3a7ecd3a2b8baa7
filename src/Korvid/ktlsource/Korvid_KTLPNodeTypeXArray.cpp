/*
 * Creates xarray<…> nodes by handing token and element to the constructor inherited from the
 * one-element base.
 */
#include "Korvid_KTLPNodeTypeXArray.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

std::shared_ptr<NodeTypeXArray> NodeTypeXArray::make(antlr4::Token* startToken, std::shared_ptr<Node> elementType) {
    return std::make_shared<NodeTypeXArray>(startToken, std::move(elementType));
}

std::string NodeTypeXArray::kind() const { return KTLKeywords::xarrayKeyword; }

} // namespace Korvid::KTLP
