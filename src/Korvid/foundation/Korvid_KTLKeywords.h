#pragma once

#include <string>

// The words of the definitions language and of the type kinds.
namespace Korvid::KTLKeywords {

// Scalar type keywords, in type-code order.
extern const std::string voidKeyword;
extern const std::string boolKeyword;
extern const std::string uint8Keyword;
extern const std::string uint16Keyword;
extern const std::string uint32Keyword;
extern const std::string uint64Keyword;
extern const std::string int8Keyword;
extern const std::string int16Keyword;
extern const std::string int32Keyword;
extern const std::string int64Keyword;
extern const std::string floatKeyword;
extern const std::string doubleKeyword;
extern const std::string blobIdKeyword;
extern const std::string commitIdKeyword;
extern const std::string uuidKeyword;
extern const std::string stringKeyword;
extern const std::string blobKeyword;

// Parameterised and other type keywords.
extern const std::string vecKeyword;
extern const std::string matKeyword;
extern const std::string tupleKeyword;
extern const std::string optionalKeyword;
extern const std::string vectorKeyword;
extern const std::string setKeyword;
extern const std::string mapKeyword;
extern const std::string xarrayKeyword;
extern const std::string anyKeyword;
extern const std::string variantKeyword;
extern const std::string keyKeyword;

// Declaration words; "is a" introduces a concept's parent with one blank.
extern const std::string namespaceKeyword;
extern const std::string anyConceptKeyword;
extern const std::string conceptKeyword;
extern const std::string isAKeyword;
extern const std::string clubKeyword;
extern const std::string membershipKeyword;
extern const std::string enumKeyword;
extern const std::string structKeyword;
extern const std::string attachmentKeyword;
extern const std::string functionKeyword;
extern const std::string functionPoolKeyword;
extern const std::string attachmentFunctionPoolKeyword;
extern const std::string mutableKeyword;

// Not a word of the grammar: the text of an empty optional value.
extern const std::string nilKeyword;

// Classification of a word; exact, case-sensitive comparison of the whole text.
bool isAnyKeyword(const std::string& text);
bool isAnyConceptKeyword(const std::string& text);
// "concept", "club" or "any_concept".
bool isConceptLikeKeyword(const std::string& text);
bool isVoidKeyword(const std::string& text);
bool isBoolKeyword(const std::string& text);
// One of the eight integer words, uint8 to int64.
bool isIntegerKeyword(const std::string& text);
// "float" or "double".
bool isFloatingPointKeyword(const std::string& text);
bool isNumericKeyword(const std::string& text);
bool isBoolOrNumericKeyword(const std::string& text);
bool isBlobIdKeyword(const std::string& text);
bool isCommitIdKeyword(const std::string& text);
bool isUUIdKeyword(const std::string& text);
bool isStringKeyword(const std::string& text);
bool isBlobKeyword(const std::string& text);
// The name of one of the seventeen scalar types.
bool isPrimitiveKeyword(const std::string& text);

} // namespace Korvid::KTLKeywords
