/*
 * Shared code of the types written with a list of members.
 */
#include "Korvid_KTLPNodeTypeList.h"

#include "Korvid_StringHelper.h"

#include <utility>

namespace Korvid::KTLP {

NodeTypeList::NodeTypeList(antlr4::Token* startToken, std::vector<std::shared_ptr<Node>> types)
    : types(std::move(types)), startToken(startToken) {}

std::string NodeTypeList::representation() const {
    std::vector<std::string> members;
    members.reserve(types.size());
    for (const auto& type : types)
        members.push_back(type->representation());
    // kind() is virtual, so the derived class supplies the keyword: members A and B of a tuple
    // give tuple<A, B>.
    return bracketedType(kind(), StringHelper::join(members, ", "));
}

} // namespace Korvid::KTLP
