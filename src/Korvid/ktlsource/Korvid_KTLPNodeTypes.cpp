#include "Korvid_KTLPNodeTypes.h"

namespace Korvid::KTLP {

std::vector<const std::shared_ptr<Node>*> typeMembers(const Node& node) {
    std::vector<const std::shared_ptr<Node>*> members;
    if (auto list = dynamic_cast<const NodeTypeList*>(&node)) {
        for (const auto& type : list->types)
            members.push_back(&type);
    } else if (auto one = dynamic_cast<const NodeTypeOneElement*>(&node)) {
        members.push_back(&one->elementType);
    } else if (auto map = dynamic_cast<const NodeTypeMap*>(&node)) {
        members.push_back(&map->keyType);
        members.push_back(&map->elementType);
    }
    return members;
}

} // namespace Korvid::KTLP
