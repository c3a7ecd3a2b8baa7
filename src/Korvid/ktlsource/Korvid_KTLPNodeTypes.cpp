/*
 * Gives tree walks one way to reach the children of a type node, whatever its class; a recursive
 * caller stops where the list is empty.
 */
#include "Korvid_KTLPNodeTypes.h"

#include "Korvid_TypeVisit.h"

namespace Korvid::KTLP {

// The results point at the shared_ptr fields inside the node, so they hold only while the node
// lives and its member list is unchanged.
std::vector<const std::shared_ptr<Node>*> typeMembers(const Node& node) {
    using Members = std::vector<const std::shared_ptr<Node>*>;
    return visitTypeNode(node, Overloaded{
        // tuple<…> and variant<…>.
        [](const NodeTypeList& list) {
            Members members;
            for (const auto& type : list.types)
                members.push_back(&type);
            return members;
        },
        // optional<…>, vector<…>, set<…> and xarray<…>.
        [](const NodeTypeOneElement& one) { return Members{&one.elementType}; },
        [](const NodeTypeMap& map) { return Members{&map.keyType, &map.elementType}; },
        // The named forms, and nodes of no type.
        [](const NodeTypeKey&) { return Members{}; },
        [](const NodeTypeVec&) { return Members{}; },
        [](const NodeTypeMat&) { return Members{}; },
        [](const NodeTypeReference&) { return Members{}; },
        [](StrayTypeNode) { return Members{}; },
    });
}

} // namespace Korvid::KTLP
