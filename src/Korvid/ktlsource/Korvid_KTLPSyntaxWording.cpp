/*
 * Words the token found and the tokens expected at a syntax error. describeExpected takes display
 * names from the parser's vocabulary, replaces each complete group by one phrase, words the
 * remaining tokens singly, and may put a hint from the rule stack in front. The tables are keyed
 * by display names and rule names, so they have to follow the grammar: a group listing a name the
 * vocabulary lacks never matches, and an unlisted rule gives no hint.
 */
#include "Korvid_KTLPSyntaxWording.h"

#include <algorithm>
#include <antlr4-runtime.h>
#include <map>
#include <set>
#include <vector>

namespace Korvid::KTLP {

namespace {

struct TokenGroup {
    std::string description;
    std::vector<std::string> names;
};

// The order here is the order of the phrases in the message. A name may stand in several groups,
// as DOCSTR does.
const std::vector<TokenGroup>& tokenGroups() {
    static const std::vector<TokenGroup> groups = {
        {"a value", {"'{'", "'true'", "'false'", "CASE", "STRING", "NUMBER", "UUID"}},
        {"a type",
         {"'key<'", "'vec<'", "'mat<'", "'variant<'", "'optional<'", "'tuple<'", "'vector<'", "'set<'", "'map<'",
          "'xarray<'", "IDENTIFIER"}},
        {"a definition", {"DOCSTR", "'concept'", "'club'", "'membership'", "'struct'", "'enum'", "'attachment<'"}},
        {"a top-level declaration", {"DOCSTR", "'namespace'", "'function_pool'", "'attachment_function_pool'"}},
    };
    return groups;
}

std::string singleWords(const std::string& name) {
    static const std::map<std::string, std::string> words = {
        {"IDENTIFIER", "a name"},   {"NUMBER", "a number"}, {"STRING", "a string"},
        {"UUID", "a UUID"},         {"DOCSTR", "a documentation comment"},
        {"CASE", "an enumeration case"}, {"EOF", "end of file"},
    };
    auto found = words.find(name);
    if (found != words.end())
        return found->second;
    // Literal tokens have display names in single quotes, which are swapped for backticks:
    // 'struct' becomes `struct`. The length check keeps a lone quote from counting as a pair.
    if (name.size() > 1 && name.front() == '\'' && name.back() == '\'')
        return "`" + name.substr(1, name.size() - 2) + "`";
    return "`" + name + "`";
}

bool isClosing(const std::string& name) {
    return name == "'}'" || name == "';'" || name == "','" || name == "')'" || name == "'>'" || name == "EOF";
}

// An empty result means the rule has no phrase, which lets describeExpected go on to the enclosing
// rule.
std::string ruleHint(const std::string& rule) {
    static const std::map<std::string, std::string> hints = {
        {"structureField", "a field"},
        {"structureFields", "a field"},
        {"structure", "a field"},
        {"enumerationCase", "an enumeration case"},
        {"enumerationCases", "an enumeration case"},
        {"enumeration", "an enumeration case"},
        {"function", "a function"},
        {"functions", "a function"},
        {"functionPool", "a function"},
        {"attachmentFunction", "a function"},
        {"attachmentFunctions", "a function"},
        {"attachmentFunctionPool", "a function"},
        {"namespaceDefinition", "a definition"},
        {"namespaceDefinitions", "a definition"},
        {"namespace_", "a definition"},
        {"definition", "a top-level declaration"},
        {"definitions", "a top-level declaration"},
    };
    auto found = hints.find(rule);
    return found == hints.end() ? std::string() : found->second;
}

} // namespace

std::string describeToken(const antlr4::Token* token) {
    // The null check comes first because getType needs a token.
    if (!token || token->getType() == antlr4::Token::EOF)
        return "end of file";
    return "`" + token->getText() + "`";
}

std::string describeExpected(antlr4::Parser* parser, const antlr4::misc::IntervalSet& expected, bool withRuleHint) {
    std::vector<ssize_t> types = expected.toList();
    std::sort(types.begin(), types.end());
    const antlr4::dfa::Vocabulary& vocabulary = parser->getVocabulary();
    std::vector<std::string> names;
    names.reserve(types.size());
    for (ssize_t type : types)
        names.push_back(vocabulary.getDisplayName(static_cast<size_t>(type)));
    // all_of is true for an empty range, so emptiness is tested separately.
    bool closingOnly = !names.empty() && std::all_of(names.begin(), names.end(), isClosing);

    const std::set<std::string> all(names.begin(), names.end());
    std::set<std::string> removed;
    std::vector<std::string> words;
    for (const TokenGroup& group : tokenGroups()) {
        // Tests against the full set rather than what earlier groups left over, so a shared name
        // such as DOCSTR does not stop a second group from matching. A group lacking even one name
        // is passed over and its tokens are worded singly.
        bool complete = std::all_of(group.names.begin(), group.names.end(),
                                    [&all](const std::string& name) { return all.count(name) > 0; });
        if (!complete)
            continue;
        words.push_back(group.description);
        removed.insert(group.names.begin(), group.names.end());
    }
    for (const std::string& name : names)
        if (!removed.count(name))
            words.push_back(singleWords(name));

    if (withRuleHint && closingOnly) {
        // ANTLR lists the innermost rule first, so the nearest construct with a hint wins. The
        // search ends there even if the phrase was already present.
        for (const std::string& rule : parser->getRuleInvocationStack()) {
            std::string hint = ruleHint(rule);
            if (hint.empty())
                continue;
            // With only '}' expected inside structureFields, this turns "`}`" into "a field or
            // `}`".
            if (std::find(words.begin(), words.end(), hint) == words.end())
                words.insert(words.begin(), hint);
            break;
        }
    }

    if (words.empty())
        return "more input";
    std::string text = words.front();
    // Only the last word is joined with "or": three words give "a field, `;` or `}`", and a single
    // word skips the loop.
    for (size_t i = 1; i < words.size(); ++i)
        text += (i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

} // namespace Korvid::KTLP
