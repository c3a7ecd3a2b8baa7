/*
 * Makes list literals and joins the text of their members.
 */
#include "Korvid_KTLPLiteralList.h"

#include "Korvid_StringHelper.h"

namespace Korvid::KTLP {

std::shared_ptr<LiteralList> LiteralList::make(antlr4::Token* token) { return std::make_shared<LiteralList>(token); }

std::string LiteralList::value() const {
    std::vector<std::string> texts;
    texts.reserve(members.size());
    // A member must not be null, as it is dereferenced; a nested list brings its own braces.
    for (const auto& member : members)
        texts.push_back(member->representation());
    return StringHelper::join(texts, ", ");
}

} // namespace Korvid::KTLP
