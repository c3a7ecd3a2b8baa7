// Tests of the StringHelper names of stream tokens and enumeration tables, and values out of range.
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_CommitType.h"
#include "Korvid_DocumentNodeType.h"
#include "Korvid_KTLLiteralDomain.h"
#include "Korvid_KTLTypeReferenceDomain.h"
#include "Korvid_PathComponentType.h"
#include "Korvid_StreamToken.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_TypeCode.h"
#include "Korvid_ValueOpcodeType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using Korvid::StringHelper;

TEST(StringHelperNames, StreamTokenIsTypeCodePlusOne) {
    const std::vector<std::pair<uint8_t, std::string>> cases = {
        {0, "bool"}, {1, "uint8"}, {10, "double"}, {11, "blob_id"}, {12, "commit_id"},
        {13, "uuid"}, {14, "string"}, {15, "blob"}, {16, "???"}, {17, "???"}, {255, "???"}};
    for (const auto& [token, expected] : cases)
        EXPECT_EQ(StringHelper::streamTokenName(token), expected) << int(token);
}

TEST(StringHelperNames, EnumerationTablesAndOutOfRange) {
    struct Table {
        const char* label;
        std::string (*name)(int32_t);
        std::vector<std::string> texts;
    };
    const std::vector<Table> tables = {
        {"pathComponentType", &StringHelper::pathComponentTypeName,
         {"Unwrap", "Index", "Key", "Position", "Field", "Entry", "Element"}},
        {"commitType", &StringHelper::commitTypeName, {"Mutations", "Disable", "Enable", "Merge"}},
        {"ktlTypeReferenceDomain", &StringHelper::ktlTypeReferenceDomainName,
         {"Any", "Primitive", "Concept", "Club", "AnyConcept", "Enumeration", "Structure"}},
        {"ktlLiteralDomain", &StringHelper::ktlLiteralDomainName,
         {"None", "Boolean", "Integer", "Float", "Double", "String", "UUId", "EnumerationCase"}},
        {"transactionMode", &StringHelper::transactionModeName, {"Deferred", "Immediate", "Exclusive"}},
        {"opcodeType", &StringHelper::opcodeTypeName,
         {"Document_Set", "Document_Update", "Set_Union", "Set_Subtract", "Map_Union", "Map_Subtract",
          "Map_Update", "XArray_Insert", "XArray_Update", "XArray_Remove"}},
        {"synchronizationMode", &StringHelper::synchronizationModeName, {"Fetch", "Push", "Sync"}},
        {"documentNodeType", &StringHelper::documentNodeTypeName,
         {"Primitive", "Vec", "Mat", "Tuple", "Optional", "Vector", "Set", "Map", "MapEntry", "XArray", "Any",
          "Variant", "Enumeration", "Structure", "Key"}},
    };
    for (const auto& table : tables) {
        const auto size = static_cast<int32_t>(table.texts.size());
        for (int32_t value = 0; value < size; ++value)
            EXPECT_EQ(table.name(value), table.texts[value]) << table.label << " " << value;
        for (int32_t value : {-1, size, size + 1, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max()})
            EXPECT_EQ(table.name(value), "???") << table.label << " " << value;
    }
}

// A program names a value by its enumeration; the integer forms above stay
// for values outside it.
TEST(StringHelperNames, EnumerationsNameTheirOwnValues) {
    using namespace Korvid;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {StringHelper::typeCodeName(TypeCode::AnyConcept), "any_concept"},
        {StringHelper::streamTokenName(StreamToken::Blob), "blob"},
        {StringHelper::pathComponentTypeName(PathComponentType::Element), "Element"},
        {StringHelper::commitTypeName(CommitType::Merge), "Merge"},
        {StringHelper::ktlTypeReferenceDomainName(KTLTypeReferenceDomain::AnyConcept), "AnyConcept"},
        {StringHelper::ktlLiteralDomainName(KTLLiteralDomain::EnumerationCase), "EnumerationCase"},
        {StringHelper::transactionModeName(TransactionMode::Exclusive), "Exclusive"},
        {StringHelper::opcodeTypeName(ValueOpcodeType::XArray_Remove), "XArray_Remove"},
        {StringHelper::synchronizationModeName(CommitSynchronizer::Mode::Push), "Push"},
        {StringHelper::documentNodeTypeName(DocumentNodeType::MapEntry), "MapEntry"},
        {StringHelper::transactionModeName(static_cast<TransactionMode>(3)), "???"},
    };
    for (const auto& [got, expected] : cases)
        EXPECT_EQ(got, expected);
}

} // namespace KORVID_UNITY_ID
