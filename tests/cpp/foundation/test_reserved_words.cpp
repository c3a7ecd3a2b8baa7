/*
 * Compares the predicates of ReservedWords with word lists written out here. The lists are merged
 * into one pool, and each set predicate is run over the whole pool, so that it must accept its own
 * words and refuse those found only in the other lists. The later tests go from single sets to
 * combinations: what is reserved in general or for fields, and which spellings are valid for each
 * kind of name. The expected values in those tables are written by hand and not computed from the
 * lists, so a change to a list can call for a change to the tables too.
 */
#include "Korvid_ReservedWords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using Korvid::ReservedWords;

namespace {

// Holds the operator spellings such as and_eq, the coroutine words and reflexpr beside the common
// keywords. The size is pinned to 93 in the first test.
const std::vector<std::string> kCpp = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval",
    "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
    "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
    "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace",
    "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected",
    "public", "reflexpr", "register", "reinterpret_cast", "requires", "return", "short", "signed",
    "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
    "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
};

// Case matters: False, None and True are capitalised, while the C++ and TypeScript lists hold
// false and true. async and await are absent, and since the pool receives them from kTypeScript,
// isPythonKeyword is checked to refuse them.
const std::vector<std::string> kPython = {
    "False", "None", "True", "and", "as", "assert", "break", "class", "continue", "def", "del", "elif",
    "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is", "lambda",
    "nonlocal", "not", "or", "pass", "raise", "return", "try", "while", "with", "yield",
};

// Takes in words that are special only in some places, such as get, of and type, and names of
// built-in types such as string and number. These make string and number unusable as type names in
// the validity table, though they stay usable as field names.
const std::vector<std::string> kTypeScript = {
    "abstract", "any", "as", "asserts", "async", "await", "bigint", "boolean", "break", "case", "catch",
    "class", "const", "continue", "debugger", "declare", "default", "delete", "do", "else", "enum",
    "export", "extends", "false", "finally", "for", "from", "function", "get", "global", "if",
    "implements", "import", "in", "infer", "instanceof", "interface", "is", "keyof", "let", "module",
    "namespace", "never", "new", "null", "number", "object", "of", "out", "override", "package",
    "private", "protected", "public", "readonly", "require", "return", "satisfies", "set", "static",
    "string", "super", "switch", "symbol", "this", "throw", "true", "try", "type", "typeof", "undefined",
    "unique", "unknown", "var", "void", "while", "with", "yield",
};

// Only set and type are also in kTypeScript. The other six are on no language list, which is why
// copy is reserved for a field but not in general.
const std::vector<std::string> kMembers = {"at", "copy", "description", "hash", "representation", "set", "type",
                                           "type_structure"};

// attachment_function_pool, club, function_pool and membership appear on no other list; the rest
// are C++ keywords too. In the validity table the words of this list are refused for all eight
// kinds of name.
const std::vector<std::string> kKTL = {"attachment_function_pool", "club", "concept", "enum", "false", "function_pool",
                                       "membership", "mutable", "namespace", "struct", "true"};

// Every word of every list, so that membership can also be checked negatively.
std::set<std::string> allWords() {
    // A set, because the lists overlap: class stands in three of them but needs testing only once
    // per predicate.
    std::set<std::string> words;
    // The loop runs over pointers, so no list is copied. The braces need all elements to have one
    // type, so a further list must be a const vector of strings as well.
    for (const auto* list : {&kCpp, &kPython, &kTypeScript, &kMembers, &kKTL})
        words.insert(list->begin(), list->end());
    return words;
}

} // namespace

// Proves both directions for each predicate. For yield, the Python and TypeScript predicates must
// say yes and the C++, member name and KTL ones no.
TEST(ReservedWords, EachSetHoldsExactlyItsWords) {
    struct Set {
        const char* name;
        // A plain function pointer, which fits because the predicates are called without an
        // object.
        bool (*test)(const std::string&);
        const std::vector<std::string>* words;
        // The number of distinct words, written by hand as a guard on the list itself.
        std::size_t count;
    };
    const std::vector<Set> sets = {
        {"C++", &ReservedWords::isCppKeyword, &kCpp, 93},
        {"Python", &ReservedWords::isPythonKeyword, &kPython, 33},
        {"TypeScript", &ReservedWords::isTypeScriptKeyword, &kTypeScript, 78},
        {"member names", &ReservedWords::isReservedMemberName, &kMembers, 8},
        {"KTL", &ReservedWords::isKTLKeyword, &kKTL, 11},
    };
    const std::set<std::string> everything = allWords();
    for (const auto& set : sets) {
        const std::set<std::string> own(set.words->begin(), set.words->end());
        // Duplicates collapse in the set, so a word typed twice in place of another leaves C++ at
        // 92 and fails here. Adding a word to a list means raising its count in the table.
        EXPECT_EQ(own.size(), set.count) << set.name;
        for (const auto& word : everything)
            EXPECT_EQ(set.test(word), own.count(word) == 1) << set.name << ": " << word;
    }
}

// The near misses cover wrong case, a space on either side, a prefix, a longer word, an added
// underscore and the empty string. A predicate that trimmed, folded case or matched prefixes would
// accept one of them.
TEST(ReservedWords, MembershipIsExactAndCaseSensitive) {
    for (const char* text : {"Class", "CLASS", "class ", " class", "cla", "classes", "", "NONE", "none", "true_"}) {
        EXPECT_FALSE(ReservedWords::isCppKeyword(text)) << text;
        EXPECT_FALSE(ReservedWords::isPythonKeyword(text)) << text;
        EXPECT_FALSE(ReservedWords::isTypeScriptKeyword(text)) << text;
        EXPECT_FALSE(ReservedWords::isKTLKeyword(text)) << text;
    }
    // The counterpart to the refused NONE and none: only the exact spelling counts.
    EXPECT_TRUE(ReservedWords::isPythonKeyword("None"));
    EXPECT_FALSE(ReservedWords::isPythonKeyword("async"));
    EXPECT_FALSE(ReservedWords::isPythonKeyword("await"));
}

// Shows that neither reservation contains the other. string and async are reserved in general but
// free for fields, while copy and type_structure are the reverse. type is reserved in both ways,
// and membership in neither, although it is a KTL keyword.
TEST(ReservedWords, CombinedReservations) {
    struct Case {
        const char* text;
        bool reserved;
        bool reservedForField;
    };
    const std::vector<Case> cases = {
        {"class", true, true},         {"def", true, true},     {"string", true, false},
        {"async", true, false},        {"type", true, true},    {"copy", false, true},
        {"type_structure", false, true}, {"membership", false, false}, {"Point", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReservedWords::isReserved(c.text), c.reserved) << c.text;
        EXPECT_EQ(ReservedWords::isReservedForField(c.text), c.reservedForField) << c.text;
    }
}

// In these cases the eight columns fall into three groups. The first four refuse what isReserved
// refuses, field and function refuse what isReservedForField refuses, and case and attachment
// accept both sorts. KTL keywords and malformed names fail in every column.
TEST(ReservedWords, ValidityOfEachKindOfName) {
    // Columns: name space, type, function pool, parameter, field, function, case, attachment.
    struct Case {
        const char* text;
        // The position is the only link to the predicate, so this order must match that of the
        // tests array below.
        bool valid[8];
    };
    // copy shows the groups at work: valid in the first four columns, refused as field and
    // function, valid again as case and attachment. The last rows test form instead of
    // reservation: a leading underscore or digit, a hyphen, the empty string, bytes outside ASCII
    // and a qualified name are all refused, while x_1 passes.
    const std::vector<Case> cases = {
        {"Class", {true, true, true, true, true, true, true, true}},
        {"class", {false, false, false, false, false, false, true, true}},
        {"string", {false, false, false, false, true, true, true, true}},
        {"number", {false, false, false, false, true, true, true, true}},
        {"type", {false, false, false, false, false, false, true, true}},
        {"set", {false, false, false, false, false, false, true, true}},
        {"copy", {true, true, true, true, false, false, true, true}},
        {"type_structure", {true, true, true, true, false, false, true, true}},
        {"None", {false, false, false, false, false, false, true, true}},
        {"def", {false, false, false, false, false, false, true, true}},
        {"membership", {false, false, false, false, false, false, false, false}},
        {"mutable", {false, false, false, false, false, false, false, false}},
        {"function_pool", {false, false, false, false, false, false, false, false}},
        {"attachment_function_pool", {false, false, false, false, false, false, false, false}},
        {"true", {false, false, false, false, false, false, false, false}},
        {"attachment", {true, true, true, true, true, true, true, true}},
        {"function", {false, false, false, false, true, true, true, true}},
        {"reflexpr", {false, false, false, false, false, false, true, true}},
        {"co_await", {false, false, false, false, false, false, true, true}},
        {"async", {false, false, false, false, true, true, true, true}},
        {"await", {false, false, false, false, true, true, true, true}},
        {"x_1", {true, true, true, true, true, true, true, true}},
        {"_x", {false, false, false, false, false, false, false, false}},
        {"2x", {false, false, false, false, false, false, false, false}},
        {"a-b", {false, false, false, false, false, false, false, false}},
        {"", {false, false, false, false, false, false, false, false}},
        {"caf\xc3\xa9", {false, false, false, false, false, false, false, false}},
        {"\xc3\xa9t\xc3\xa9", {false, false, false, false, false, false, false, false}},
        {"App::Point", {false, false, false, false, false, false, false, false}},
    };
    bool (*const tests[8])(const std::string&) = {
        &ReservedWords::isValidNameSpaceName,  &ReservedWords::isValidTypeName,
        &ReservedWords::isValidFunctionPoolName, &ReservedWords::isValidParameterName,
        &ReservedWords::isValidFieldName,       &ReservedWords::isValidFunctionName,
        &ReservedWords::isValidCaseName,        &ReservedWords::isValidAttachmentName,
    };
    // The text is printed in quotes so that the empty name is still visible in a failure, and the
    // column number picks the predicate.
    for (const auto& c : cases)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(tests[i](c.text), c.valid[i]) << "\"" << c.text << "\" column " << i;
}

// Only the form is judged here, so the keyword class passes although it is no valid type name. The
// separator must be a double colon.
TEST(ReservedWords, IdentifierOrQualifiedName) {
    EXPECT_TRUE(ReservedWords::isIdentifierOrQualifiedName("Point"));
    EXPECT_TRUE(ReservedWords::isIdentifierOrQualifiedName("App::Point"));
    EXPECT_TRUE(ReservedWords::isIdentifierOrQualifiedName("class"));
    EXPECT_FALSE(ReservedWords::isIdentifierOrQualifiedName("2D"));
    EXPECT_FALSE(ReservedWords::isIdentifierOrQualifiedName(""));
    EXPECT_FALSE(ReservedWords::isIdentifierOrQualifiedName("App:Point"));
}

} // namespace KORVID_UNITY_ID
