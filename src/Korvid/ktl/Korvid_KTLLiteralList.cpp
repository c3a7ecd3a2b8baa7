#include "Korvid_KTLLiteralList.h"

#include "Korvid_StringHelper.h"

#include <utility>

namespace Korvid {

KTLLiteralList::KTLLiteralList(Private, Members members) : _members(std::move(members)) {}

std::shared_ptr<KTLLiteralList> KTLLiteralList::make(Members members) {
    return std::make_shared<KTLLiteralList>(Private(), std::move(members));
}

std::string KTLLiteralList::representation() const {
    std::vector<std::string> texts;
    texts.reserve(_members.size());
    for (const auto& member : _members)
        texts.push_back(member->representation());
    return "{" + StringHelper::join(texts, ", ") + "}";
}

} // namespace Korvid
