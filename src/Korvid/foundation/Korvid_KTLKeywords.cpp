/*
 * Defines the keyword texts and the tests that classify a word. Simple tests compare with one
 * constant, the integer and concept-like tests look the word up in a set, and the broader tests
 * are combined from the narrower ones. A word added to a narrow group therefore reaches the wider
 * groups built on it.
 */
#include "Korvid_KTLKeywords.h"

#include <set>

namespace Korvid::KTLKeywords {

// A const object at namespace scope is local to its file by default; the extern declarations in
// the included header are what make these visible elsewhere. They are built at program start, so a
// static initialiser in another file cannot count on finding them ready.
const std::string voidKeyword = "void";
const std::string boolKeyword = "bool";
const std::string uint8Keyword = "uint8";
const std::string uint16Keyword = "uint16";
const std::string uint32Keyword = "uint32";
const std::string uint64Keyword = "uint64";
const std::string int8Keyword = "int8";
const std::string int16Keyword = "int16";
const std::string int32Keyword = "int32";
const std::string int64Keyword = "int64";
const std::string floatKeyword = "float";
const std::string doubleKeyword = "double";
const std::string blobIdKeyword = "blob_id";
const std::string commitIdKeyword = "commit_id";
const std::string uuidKeyword = "uuid";
const std::string stringKeyword = "string";
const std::string blobKeyword = "blob";

const std::string vecKeyword = "vec";
const std::string matKeyword = "mat";
const std::string tupleKeyword = "tuple";
const std::string optionalKeyword = "optional";
const std::string vectorKeyword = "vector";
const std::string setKeyword = "set";
const std::string mapKeyword = "map";
const std::string xarrayKeyword = "xarray";
const std::string anyKeyword = "any";
const std::string variantKeyword = "variant";
const std::string keyKeyword = "key";

const std::string namespaceKeyword = "namespace";
const std::string anyConceptKeyword = "any_concept";
const std::string conceptKeyword = "concept";
const std::string isAKeyword = "is a";
const std::string clubKeyword = "club";
const std::string membershipKeyword = "membership";
const std::string enumKeyword = "enum";
const std::string structKeyword = "struct";
const std::string attachmentKeyword = "attachment";
const std::string functionKeyword = "function";
const std::string functionPoolKeyword = "function_pool";
const std::string attachmentFunctionPoolKeyword = "attachment_function_pool";
const std::string mutableKeyword = "mutable";

const std::string nilKeyword = "nil";

namespace {

// Built on first use, after the constants above exist.
const std::set<std::string>& integerKeywords() {
    // The set holds copies of the words and is built once, even when several threads make the
    // first call together.
    static const std::set<std::string> words{uint8Keyword, uint16Keyword, uint32Keyword, uint64Keyword,
                                             int8Keyword,  int16Keyword,  int32Keyword,  int64Keyword};
    return words;
}

// A local static for the same reason as the integer set: a namespace-scope set used from another
// file's initialiser could still be unbuilt.
const std::set<std::string>& conceptLikeKeywords() {
    static const std::set<std::string> words{conceptKeyword, clubKeyword, anyConceptKeyword};
    return words;
}

} // namespace

// Matches "any" alone; "any_concept" is a different word with its own test.
bool isAnyKeyword(const std::string& text) { return text == anyKeyword; }
bool isAnyConceptKeyword(const std::string& text) { return text == anyConceptKeyword; }
// Overlaps with isAnyConceptKeyword: "any_concept" passes both, so a caller that treats it apart
// must test for it first.
bool isConceptLikeKeyword(const std::string& text) { return conceptLikeKeywords().count(text) != 0; }
bool isVoidKeyword(const std::string& text) { return text == voidKeyword; }
bool isBoolKeyword(const std::string& text) { return text == boolKeyword; }
bool isIntegerKeyword(const std::string& text) { return integerKeywords().count(text) != 0; }
bool isFloatingPointKeyword(const std::string& text) { return text == floatKeyword || text == doubleKeyword; }
// "bool" is not numeric here; the next test is the one that adds it.
bool isNumericKeyword(const std::string& text) { return isIntegerKeyword(text) || isFloatingPointKeyword(text); }
bool isBoolOrNumericKeyword(const std::string& text) { return isBoolKeyword(text) || isNumericKeyword(text); }
bool isBlobIdKeyword(const std::string& text) { return text == blobIdKeyword; }
bool isCommitIdKeyword(const std::string& text) { return text == commitIdKeyword; }
bool isUUIdKeyword(const std::string& text) { return text == uuidKeyword; }
bool isStringKeyword(const std::string& text) { return text == stringKeyword; }
bool isBlobKeyword(const std::string& text) { return text == blobKeyword; }

// Covers void, bool, eight integer words, two floating-point words and five others, which makes
// seventeen. Parameterised words such as "vector", and "any", are not primitive. A new scalar word
// outside the existing groups needs its own test in this chain.
bool isPrimitiveKeyword(const std::string& text) {
    return isVoidKeyword(text) || isBoolKeyword(text) || isIntegerKeyword(text) || isFloatingPointKeyword(text) ||
           isBlobIdKeyword(text) || isCommitIdKeyword(text) || isUUIdKeyword(text) || isStringKeyword(text) ||
           isBlobKeyword(text);
}

} // namespace Korvid::KTLKeywords
