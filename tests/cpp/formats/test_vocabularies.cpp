/*
 * Pins the exact texts of five sets of string constants. Each test lists the addresses of one
 * set's constants and then the expected texts in the same order, and expectTexts compares the two
 * lists place by place. The pairing rests on position alone, so a new constant has to go into both
 * lists at the same place. Several sets share names such as `uuid`, so each test opens its
 * namespace inside its own body, where the names cannot clash.
 */
#include "Korvid_DatabaseMetadataKeys.h"
#include "Korvid_JsonKeys.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_XmlKTLDefinitionsKeys.h"
#include "Korvid_XmlValueKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

namespace {

// Compares the constants, in definition order, with the texts the formats fix.
void expectTexts(const std::vector<const std::string*>& constants, const std::vector<std::string>& texts) {
    // Has to come before the loop, which indexes both lists by the length of `texts`. On a
    // difference ASSERT_EQ leaves this function, so the loop cannot run past the shorter list.
    ASSERT_EQ(constants.size(), texts.size());
    // The failure gives the place counted from 0: `constant 31` in the first test is isAKeyword.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(*constants[i], texts[i]) << "constant " << i;
}

} // namespace

TEST(Vocabularies, KTLKeywords) {
    using namespace Korvid::KTLKeywords;
    // Taking addresses avoids copies and ties the list to the names: a constant that is renamed or
    // removed stops the build here.
    const std::vector<const std::string*> constants = {
        &voidKeyword, &boolKeyword, &uint8Keyword, &uint16Keyword, &uint32Keyword, &uint64Keyword,
        &int8Keyword, &int16Keyword, &int32Keyword, &int64Keyword, &floatKeyword, &doubleKeyword,
        &blobIdKeyword, &commitIdKeyword, &uuidKeyword, &stringKeyword, &blobKeyword, &vecKeyword, &matKeyword,
        &tupleKeyword, &optionalKeyword, &vectorKeyword, &setKeyword, &mapKeyword, &xarrayKeyword, &anyKeyword,
        &variantKeyword, &keyKeyword, &namespaceKeyword, &anyConceptKeyword, &conceptKeyword, &isAKeyword,
        &clubKeyword, &membershipKeyword, &enumKeyword, &structKeyword, &attachmentKeyword, &functionKeyword,
        &functionPoolKeyword, &attachmentFunctionPoolKeyword, &mutableKeyword, &nilKeyword};
    // Keywords of several words are joined by underscores, except `is a`, which has a blank inside
    // it.
    const std::vector<std::string> texts = {
        "void", "bool", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64",
        "float", "double", "blob_id", "commit_id", "uuid", "string", "blob", "vec", "mat", "tuple",
        "optional", "vector", "set", "map", "xarray", "any", "variant", "key", "namespace",
        "any_concept", "concept", "is a", "club", "membership", "enum", "struct", "attachment",
        "function", "function_pool", "attachment_function_pool", "mutable", "nil"};
    expectTexts(constants, texts);
}

TEST(Vocabularies, JsonKeys) {
    using namespace Korvid::JsonKeys;
    // Different constants may share a text: `uuid` belongs to uuid and literalUUId, and `any`,
    // `primitive` and `concept` each serve a kind and a domain. Matching by text would therefore
    // be ambiguous, while matching by place is not.
    const std::vector<const std::string*> constants = {
        &concepts, &clubs, &enumerations, &structures, &attachments, &functionPools, &attachmentFunctionPools,
        &isMutable, &functions, &prototype, &parameters, &returnType, &namespaceUuid, &namespaceName, &name,
        &value, &documentation, &parent, &type, &runtimeId, &keyType, &elementType, &documentType, &fields,
        &defaultValue, &members, &uuid, &literalList, &literalValue, &literalNone, &literalBoolean, &literalInteger,
        &literalFloat, &literalDouble, &literalString, &literalUUId, &literalEnumerationCase, &className,
        &types, &kindPrimitive, &kindKey, &kindVec, &size, &kindMat, &columns, &rows, &kindTuple,
        &kindOptional, &kindVector, &kindSet, &kindMap, &kindAny, &kindVariant, &kindXArray, &kindConcept,
        &kindClub, &kindAnyConcept, &kindEnumeration, &kindStructure, &reference, &domain, &domainAny,
        &domainPrimitive, &domainConcept, &domainClub, &domainAnyConcept, &domainEnumeration, &domainStructure};
    const std::vector<std::string> texts = {
        "concepts", "clubs", "enumerations", "structures", "attachments", "function_pools",
        "attachment_function_pools", "is_mutable", "functions", "prototype", "parameters",
        "return_type", "namespace_uuid", "namespace_name", "name", "value", "documentation",
        "parent", "type", "runtime_id", "key_type", "element_type", "document_type", "fields",
        "default_value", "members", "uuid", "literal_list", "literal_value", "none", "boolean", "integer",
        "float", "double", "string", "uuid", "enumeration_case", "class_name", "types",
        "primitive", "key", "vec", "size", "mat", "columns", "rows", "tuple", "optional", "vector",
        "set", "map", "any", "variant", "xarray", "concept", "club", "any_concept", "enumeration",
        "structure", "reference", "domain", "any", "primitive", "concept", "club", "any_concept",
        "enumeration", "structure"};
    expectTexts(constants, texts);
}

TEST(Vocabularies, XmlKTLDefinitionsKeys) {
    using namespace Korvid::XmlKTLDefinitionsKeys;
    // Many names are shared with JsonKeys but spelled differently: `functionPools` and `isMutable`
    // here, `function_pools` and `is_mutable` there. The texts `any_concept` and
    // `enumeration_case` keep their underscores in both. conceptElement and caseElement hold
    // `concept` and `case`, words C++ reserves, the first since C++20, so constants could not bear
    // these names themselves.
    const std::vector<const std::string*> constants = {
        &ktlNamespace, &definitions, &concepts, &clubs, &enumerations, &structures, &attachments,
        &functionPools, &attachmentFunctionPools, &conceptElement, &club, &enumeration, &structure,
        &attachment, &functionPool, &cases, &caseElement, &fields, &field, &functions, &function, &prototype,
        &parameters, &parameter, &members, &parent, &type, &elementType, &keyType, &documentType, &returnType,
        &defaultValue, &types, &value, &documentation, &reference, &kindVec, &kindMat, &kindTuple,
        &kindOptional, &kindVector, &kindSet, &kindMap, &kindVariant, &kindXArray, &kindKey, &literalValue,
        &literalList, &namespaceUuid, &namespaceName, &name, &runtimeId, &uuid, &domain, &size, &columns,
        &rows, &isMutable, &domainAny, &domainPrimitive, &domainConcept, &domainClub, &domainAnyConcept,
        &domainEnumeration, &domainStructure, &literalNone, &literalBoolean, &literalInteger, &literalFloat,
        &literalDouble, &literalString, &literalUUId, &literalEnumerationCase};
    const std::vector<std::string> texts = {
        "urn:ktl", "definitions", "concepts", "clubs", "enumerations", "structures", "attachments",
        "functionPools", "attachmentFunctionPools", "concept", "club", "enumeration", "structure",
        "attachment", "functionPool", "cases", "case", "fields", "field", "functions", "function",
        "prototype", "parameters", "parameter", "members", "parent", "type", "elementType",
        "keyType", "documentType", "returnType", "defaultValue", "types", "value", "documentation",
        "reference", "vec", "mat", "tuple", "optional", "vector", "set", "map", "variant",
        "xarray", "key", "literalValue", "literalList", "namespaceUuid", "namespaceName", "name",
        "runtimeId", "uuid", "domain", "size", "columns", "rows", "isMutable", "any", "primitive",
        "concept", "club", "any_concept", "enumeration", "structure", "none", "boolean", "integer",
        "float", "double", "string", "uuid", "enumeration_case"};
    expectTexts(constants, texts);
}

TEST(Vocabularies, XmlValueKeys) {
    using namespace Korvid::XmlValueKeys;
    // xsiType and xsiNil hold whole attribute names, so they repeat the text of xsiPrefix and have
    // to change along with it. The text of xsiNamespace is set by the XML Schema standard and has
    // to match to the letter, as name space names are compared as plain strings. key and kindKey
    // are separate constants with the same text.
    const std::vector<const std::string*> constants = {
        &xsiPrefix, &xsiNamespace, &uuidUrnPrefix, &xsiType, &xsiNil, &trueText, &item, &entry, &key, &value,
        &instance, &keyConcept, &positions, &deleted, &elements, &type, &elementType, &keyType, &types,
        &kindVec, &kindMat, &kindTuple, &kindOptional, &kindVector, &kindSet, &kindMap, &kindXArray, &kindAny,
        &kindVariant, &kindKey, &reference, &anyConcept, &size, &columns, &rows};
    const std::vector<std::string> texts = {
        "xsi", "http://www.w3.org/2001/XMLSchema-instance", "urn:uuid:", "xsi:type", "xsi:nil",
        "true", "item", "entry", "key", "value", "instance", "concept", "positions", "deleted",
        "elements", "type", "elementType", "keyType", "types", "vec", "mat", "tuple", "optional",
        "vector", "set", "map", "xarray", "any", "variant", "key", "reference", "any_concept",
        "size", "columns", "rows"};
    expectTexts(constants, texts);
}

TEST(Vocabularies, DatabaseMetadataKeys) {
    using namespace Korvid::DatabaseMetadataKeys;
    // These texts begin with capitals, unlike the keywords above, and UUID is in capitals
    // throughout. The comparison heeds case, so `Uuid` would fail.
    const std::vector<const std::string*> constants = {
        &codecName, &definitionsHexDigest, &definitions, &documentation, &uuid, &version};
    const std::vector<std::string> texts = {
        "CodecName", "DefinitionsHexDigest", "Definitions", "Documentation", "UUID", "Version"};
    expectTexts(constants, texts);
}

} // namespace KORVID_UNITY_ID
