/*
 * Creates key<…> nodes and renders them from the name as written.
 */
#include "Korvid_KTLPNodeTypeKey.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

NodeTypeKey::NodeTypeKey(NameSpace nameSpace, antlr4::Token* nameToken, std::string name)
    : nameSpace(std::move(nameSpace)), name(std::move(name)), nameToken(nameToken) {}

std::shared_ptr<NodeTypeKey> NodeTypeKey::make(NameSpace nameSpace, antlr4::Token* nameToken, std::string name) {
    return std::make_shared<NodeTypeKey>(std::move(nameSpace), nameToken, std::move(name));
}

std::string NodeTypeKey::kind() const { return KTLKeywords::keyKeyword; }

// Stays with the written name, so the text does not change once resolvedTypeName is set.
std::string NodeTypeKey::representation() const { return bracketedType(KTLKeywords::keyKeyword, name); }

} // namespace Korvid::KTLP
