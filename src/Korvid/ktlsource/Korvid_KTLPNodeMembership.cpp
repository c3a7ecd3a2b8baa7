/*
 * Builds membership nodes, which tie a club to a concept, and renders them from their two name
 * tokens.
 */
#include "Korvid_KTLPNodeMembership.h"

#include "Korvid_KTLKeywords.h"

#include <utility>

namespace Korvid::KTLP {

NodeMembership::NodeMembership(NameSpace nameSpace, antlr4::Token* startToken, antlr4::Token* clubToken,
                               antlr4::Token* conceptToken)
    : nameSpace(std::move(nameSpace)), clubToken(clubToken), conceptToken(conceptToken), startToken(startToken) {}

std::shared_ptr<NodeMembership> NodeMembership::make(NameSpace nameSpace, antlr4::Token* startToken,
                                                     antlr4::Token* clubToken, antlr4::Token* conceptToken) {
    return std::make_shared<NodeMembership>(std::move(nameSpace), startToken, clubToken, conceptToken);
}

std::string NodeMembership::kind() const { return KTLKeywords::membershipKeyword; }

std::string NodeMembership::representation() const {
    // Reassembled from the names and not copied from the source, so the spacing is uniform: club
    // Staff and concept Person give "<Staff, Person>" after the keyword.
    return KTLKeywords::membershipKeyword + "<" + clubName() + ", " + conceptName() + ">";
}

} // namespace Korvid::KTLP
