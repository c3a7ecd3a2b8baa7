/*
 * Decides which names a declaration may use, by looking the text up in fixed word sets. The
 * isValid checks go through one of three file-local rules, and each rule first asks StringHelper
 * whether the text is an identifier, then tests it against the sets that matter for that kind of
 * name. The isReserved checks consult the sets alone and ignore the shape of the text. Nothing but
 * the constant sets is kept between calls, so calls may come in any order, and a refused name
 * gives false rather than an error.
 */
#include "Korvid_ReservedWords.h"

#include "Korvid_StringHelper.h"

#include <set>

namespace Korvid {

namespace {

// Each set is built on the first lookup that needs it; the statics make
// concurrent first calls safe.

const std::set<std::string>& cppWords() {
    // The C++20 keywords and alternative operator spellings, plus reflexpr.
    static const std::set<std::string> words = {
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
    return words;
}

// Capitals count: "None" is found, "none" is not. With async left out, "async" passes as a field
// name, while the TypeScript set still keeps it from being a type name.
const std::set<std::string>& pythonWords() {
    // Python 3 keywords; async and await are left out.
    static const std::set<std::string> words = {
        "False", "None", "True", "and", "as", "assert", "break", "class", "continue", "def", "del", "elif",
        "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is", "lambda",
        "nonlocal", "not", "or", "pass", "raise", "return", "try", "while", "with", "yield",
    };
    return words;
}

// Holds contextual words such as "get", "of" and "type" beside the strictly reserved ones,
// although TypeScript accepts them as identifiers in many places. A word added here narrows
// namespace, type, function pool and parameter names, but not field or function names.
const std::set<std::string>& typeScriptWords() {
    static const std::set<std::string> words = {
        "abstract", "any", "as", "asserts", "async", "await", "bigint", "boolean", "break", "case", "catch",
        "class", "const", "continue", "debugger", "declare", "default", "delete", "do", "else", "enum",
        "export", "extends", "false", "finally", "for", "from", "function", "get", "global", "if",
        "implements", "import", "in", "infer", "instanceof", "interface", "is", "keyof", "let", "module",
        "namespace", "never", "new", "null", "number", "object", "of", "out", "override", "package",
        "private", "protected", "public", "readonly", "require", "return", "satisfies", "set", "static",
        "string", "super", "switch", "symbol", "this", "throw", "true", "try", "type", "typeof", "undefined",
        "unique", "unknown", "var", "void", "while", "with", "yield",
    };
    return words;
}

// Consulted for field and function names, not for type names: "copy" is refused as a field but
// passes as a type.
const std::set<std::string>& memberNames() {
    // Members every generated value class already has.
    static const std::set<std::string> words = {
        "at", "copy", "description", "hash", "representation", "set", "type", "type_structure",
    };
    return words;
}

// Several of these are C++ keywords too, so the two stricter rules refuse just
// "attachment_function_pool", "club", "function_pool" and "membership" on account of this set
// alone. Case and attachment names are tested against no other set, so there every word listed
// here counts.
const std::set<std::string>& ktlWords() {
    // Literal texts rather than the KTLKeywords constants: a lookup made while
    // another unit is still being initialised must not meet empty strings.
    static const std::set<std::string> words = {
        "attachment_function_pool", "club", "concept", "enum", "false", "function_pool", "membership",
        "mutable", "namespace", "struct", "true",
    };
    return words;
}

bool contains(const std::set<std::string>& words, const std::string& text) { return words.count(text) != 0; }

// A name usable in all three target languages and in the definitions language.
bool isValidEverywhere(const std::string& text) {
    // A name must get past all four sets: "string" is in neither the C++ nor the Python one and is
    // refused by the TypeScript one, and "club" is refused by the last.
    return StringHelper::isIdentifier(text) && !contains(cppWords(), text) && !contains(pythonWords(), text) &&
           !contains(typeScriptWords(), text) && !contains(ktlWords(), text);
}

// A member name: TypeScript words are allowed, the generated members are not.
bool isValidMember(const std::string& text) {
    // "string" is accepted here because the TypeScript set is not asked. "set" is a TypeScript
    // word as well, yet it is refused for being a generated member.
    return StringHelper::isIdentifier(text) && !contains(cppWords(), text) && !contains(pythonWords(), text) &&
           !contains(memberNames(), text) && !contains(ktlWords(), text);
}

// Words of the target languages are let through: "class" is a valid case name, but "enum" is not,
// since the definitions language uses it too.
bool isValidOutsideKTL(const std::string& text) {
    return StringHelper::isIdentifier(text) && !contains(ktlWords(), text);
}

} // namespace

bool ReservedWords::isCppKeyword(const std::string& text) { return contains(cppWords(), text); }

bool ReservedWords::isPythonKeyword(const std::string& text) { return contains(pythonWords(), text); }

bool ReservedWords::isTypeScriptKeyword(const std::string& text) { return contains(typeScriptWords(), text); }

bool ReservedWords::isReservedMemberName(const std::string& text) { return contains(memberNames(), text); }

bool ReservedWords::isKTLKeyword(const std::string& text) { return contains(ktlWords(), text); }

bool ReservedWords::isReserved(const std::string& text) {
    // The definitions language is left out, so false does not mean that a name is valid: "club"
    // gives false here, yet isValidTypeName refuses it.
    return isCppKeyword(text) || isPythonKeyword(text) || isTypeScriptKeyword(text);
}

bool ReservedWords::isReservedForField(const std::string& text) {
    // Tests the same C++, Python and member sets as isValidFieldName but not the definitions
    // language: "membership" gives false here and is still no valid field name.
    return isCppKeyword(text) || isPythonKeyword(text) || isReservedMemberName(text);
}

bool ReservedWords::isIdentifierOrQualifiedName(const std::string& text) {
    // No word set is consulted, so a keyword is not refused for being one; the isValid checks do
    // that.
    return StringHelper::isIdentifier(text) || StringHelper::isQualifiedName(text);
}

bool ReservedWords::isValidNameSpaceName(const std::string& text) { return isValidEverywhere(text); }

bool ReservedWords::isValidTypeName(const std::string& text) { return isValidEverywhere(text); }

bool ReservedWords::isValidFunctionPoolName(const std::string& text) { return isValidEverywhere(text); }

bool ReservedWords::isValidParameterName(const std::string& text) { return isValidEverywhere(text); }

bool ReservedWords::isValidFieldName(const std::string& text) { return isValidMember(text); }

bool ReservedWords::isValidFunctionName(const std::string& text) { return isValidMember(text); }

bool ReservedWords::isValidCaseName(const std::string& text) { return isValidOutsideKTL(text); }

bool ReservedWords::isValidAttachmentName(const std::string& text) { return isValidOutsideKTL(text); }

} // namespace Korvid
