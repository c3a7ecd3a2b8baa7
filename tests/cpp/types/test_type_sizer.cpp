// Tests of the type sizer: which kinds are sized, binary sizes, refusals and overflowing sums.
#include "Korvid_Error.h"
#include "Korvid_StreamBinarySizer.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeSizer.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_TestSupport.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

const NameSpace kApp(UUId::parse("9e000000-0000-0000-0000-0000000000a1"), "app");

std::shared_ptr<Type> emptyTuple() { return TypeTuple::make(std::vector<std::shared_ptr<Type>>{}); }

// tuple<T, T> with T the same construction one level down: `depth` levels
// over `leaf`, a small graph whose tree has 2^depth leaves.
std::shared_ptr<Type> doubling(const std::shared_ptr<Type>& leaf, int depth) {
    std::shared_ptr<Type> type = leaf;
    for (int i = 0; i < depth; ++i)
        type = TypeTuple::make({type, type});
    return type;
}

// A structure with fields f0, f1, ... of the given types; ids are fresh.
std::shared_ptr<Type> structureOf(const std::string& name, const std::vector<std::shared_ptr<Type>>& fieldTypes) {
    const auto descriptor = TypeStructureDescriptor::make(name, "");
    for (size_t i = 0; i < fieldTypes.size(); ++i)
        descriptor->addField("f" + std::to_string(i), fieldTypes[i], "");
    return TypeStructure::make(TypeName(kApp, name), UUId::create(), descriptor);
}

// The structure version of `doubling`.
std::shared_ptr<Type> doublingStructure(const std::shared_ptr<Type>& leaf, int depth) {
    std::shared_ptr<Type> type = leaf;
    for (int i = 0; i < depth; ++i)
        type = structureOf("Level" + std::to_string(i), {type, type});
    return type;
}

} // namespace

TEST(TypeSizer, WhichKindsAreSized) {
    struct Case {
        const char* name;
        std::shared_ptr<Type> type;
        bool sized;
    };
    const auto i8 = TypeInt8::instance();
    const std::vector<Case> cases{
        {"void", TypeVoid::instance(), false},
        {"bool", TypeBool::instance(), true},
        {"uint64", TypeUInt64::instance(), true},
        {"double", TypeDouble::instance(), true},
        {"blob_id", TypeBlobId::instance(), true},
        {"commit_id", TypeCommitId::instance(), true},
        {"uuid", TypeUUId::instance(), true},
        {"string", TypeString::instance(), false},
        {"blob", TypeBlob::instance(), false},
        {"vec<float, 3>", TypeVec::make(TypeFloat::instance(), 3), true},
        {"mat<double, 4, 3>", TypeMat::make(TypeDouble::instance(), 4, 3), true},
        {"tuple<>", emptyTuple(), true},
        {"tuple<uint8, tuple<double, uuid>>",
         TypeTuple::make({TypeUInt8::instance(), TypeTuple::make({TypeDouble::instance(), TypeUUId::instance()})}),
         true},
        {"tuple<int8, tuple<string>>", TypeTuple::make({i8, TypeTuple::make({TypeString::instance()})}), false},
        {"enum", Testing::standIn(TypeCode::Enumeration, kApp, "Color"), true},
        {"struct of numbers", structureOf("Point", {TypeFloat::instance(), TypeInt64::instance()}), true},
        {"struct of a sized struct and a vec",
         structureOf("Line", {structureOf("Point", {TypeFloat::instance()}), TypeVec::make(TypeInt8::instance(), 2)}),
         true},
        {"struct with a string field", structureOf("Named", {TypeInt64::instance(), TypeString::instance()}), false},
        {"struct over a struct with a string field",
         structureOf("Outer", {structureOf("Named", {TypeString::instance()})}), false},
        {"optional<int8>", TypeOptional::make(i8), false},
        {"vector<int8>", TypeVector::make(i8), false},
        {"set<int8>", TypeSet::make(i8), false},
        {"map<int8, int8>", TypeMap::make(i8, i8), false},
        {"xarray<int8>", TypeXArray::make(i8), false},
        {"any", TypeAny::instance(), false},
        {"variant<int8>", TypeVariant::make({i8}), false},
        {"key<any_concept>", TypeKey::make(TypeAnyConcept::instance()), false},
        {"concept", Testing::standIn(TypeCode::Concept, kApp, "User"), false},
        {"club", Testing::standIn(TypeCode::Club, kApp, "Members"), false},
        {"any_concept", TypeAnyConcept::instance(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeSizer::isSized(c.type), c.sized) << c.name;
}

TEST(TypeSizer, BinarySizes) {
    struct Case {
        const char* name;
        std::shared_ptr<Type> type;
        uint64_t size;
    };
    const std::vector<Case> cases{
        {"bool", TypeBool::instance(), 1},
        {"uint8", TypeUInt8::instance(), 1},
        {"int8", TypeInt8::instance(), 1},
        {"enum", Testing::standIn(TypeCode::Enumeration, kApp, "Color"), 1},
        {"uint16", TypeUInt16::instance(), 2},
        {"int16", TypeInt16::instance(), 2},
        {"uint32", TypeUInt32::instance(), 4},
        {"int32", TypeInt32::instance(), 4},
        {"float", TypeFloat::instance(), 4},
        {"uint64", TypeUInt64::instance(), 8},
        {"int64", TypeInt64::instance(), 8},
        {"double", TypeDouble::instance(), 8},
        {"blob_id", TypeBlobId::instance(), 20},
        {"commit_id", TypeCommitId::instance(), 20},
        {"uuid", TypeUUId::instance(), 16},
        {"vec<float, 3>", TypeVec::make(TypeFloat::instance(), 3), 12},
        {"mat<double, 4, 3>", TypeMat::make(TypeDouble::instance(), 4, 3), 96},
        {"tuple<uint8, double>", TypeTuple::make({TypeUInt8::instance(), TypeDouble::instance()}), 9},
        {"tuple<>", emptyTuple(), 0},
        {"struct of two floats", structureOf("Pair", {TypeFloat::instance(), TypeFloat::instance()}), 8},
        {"struct of uint8 and tuple<double, uuid>",
         structureOf("Mixed", {TypeUInt8::instance(), TypeTuple::make({TypeDouble::instance(), TypeUUId::instance()})}),
         25},
        {"tuple<int16, tuple<uuid, vec<int32, 2>>>",
         TypeTuple::make({TypeInt16::instance(),
                          TypeTuple::make({TypeUUId::instance(), TypeVec::make(TypeInt32::instance(), 2)})}),
         26},
    };
    const auto sizing = StreamBinarySizer::make();
    for (const auto& c : cases)
        EXPECT_EQ(TypeSizer::sizeOf(c.type, *sizing), c.size) << c.name;
}

TEST(TypeSizer, SizesComeFromTheGivenSizing) {
    // The token-binary sizing counts a token before each value and one token
    // before a whole array, so a vec is not its element size times its count.
    const auto sizing = StreamTokenBinaryCodec::instance()->createSizer();
    EXPECT_EQ(TypeSizer::sizeOf(TypeVec::make(TypeFloat::instance(), 3), *sizing), sizing->sizeOfFloats(3));
    EXPECT_EQ(TypeSizer::sizeOf(TypeMat::make(TypeInt16::instance(), 4, 3), *sizing), sizing->sizeOfInt16s(12));
    EXPECT_EQ(TypeSizer::sizeOf(TypeTuple::make({TypeUInt8::instance(), TypeBlobId::instance()}), *sizing),
              sizing->sizeOfUInt8() + sizing->sizeOfBlobId());
    EXPECT_EQ(TypeSizer::sizeOf(Testing::standIn(TypeCode::Enumeration, kApp, "Color"), *sizing),
              sizing->sizeOfUInt8());
}

TEST(TypeSizer, UnsizedTypesAndNonNumericArraysAreRefused) {
    const auto sizing = StreamBinarySizer::make();
    KorvidTest::expectError(
        KorvidTest::caught([&] { TypeSizer::sizeOf(TypeOptional::make(TypeInt8::instance()), *sizing); }),
        "Korvid.TypeSizer", "TypeErrors", 60, "optional<int8> is not a type with a fixed size [sizeOf].");
    // The outermost type is named, not the member that spoils it.
    const auto tuple = TypeTuple::make({TypeInt8::instance(), TypeString::instance()});
    EXPECT_EQ(KorvidTest::caught([&] { TypeSizer::sizeOf(tuple, *sizing); }).message(),
              tuple->representation() + " is not a type with a fixed size [sizeOf].");

    for (const TypeCode code : {TypeCode::Bool, TypeCode::Void, TypeCode::BlobId, TypeCode::String}) {
        KorvidTest::expectError(KorvidTest::caught([&] { TypeSizer::sizeOfArray(code, 3, *sizing); }),
                                "Korvid.TypeSizer", "PanicErrors", 1,
                                "Panic: unhandled type code " +
                                    StringHelper::typeCodeName(static_cast<uint8_t>(code)) + " [sizeOfArray].");
    }
}

TEST(TypeSizer, SharedMembersAreWalkedOnce) {
    // 2^50 leaves as a tree: without remembering answers by runtime id
    // within a call, neither of these would finish.
    const auto sizing = StreamBinarySizer::make();
    const auto sized = doubling(TypeUInt8::instance(), 50);
    EXPECT_TRUE(TypeSizer::isSized(sized));
    EXPECT_EQ(TypeSizer::sizeOf(sized, *sizing), uint64_t{1} << 50);

    // Unsized only at the last leaf of the tree.
    const auto last = TypeTuple::make({doubling(TypeUInt8::instance(), 50), doubling(TypeString::instance(), 1)});
    EXPECT_FALSE(TypeSizer::isSized(last));

    // The same through structures: two fields of one structure type per level.
    const auto nested = doublingStructure(TypeUInt16::instance(), 50);
    EXPECT_TRUE(TypeSizer::isSized(nested));
    EXPECT_EQ(TypeSizer::sizeOf(nested, *sizing), uint64_t{2} << 50);
    const auto spoiled = structureOf("Spoiled", {nested, TypeString::instance()});
    EXPECT_FALSE(TypeSizer::isSized(spoiled));
    EXPECT_EQ(KorvidTest::caught([&] { TypeSizer::sizeOf(spoiled, *sizing); }).message(),
              "app::Spoiled is not a type with a fixed size [sizeOf].");
}

TEST(TypeSizer, SumsThatOverflowAreRefused) {
    const auto sizing = StreamBinarySizer::make();
    const auto huge = TypeVec::make(TypeUInt8::instance(), static_cast<uint64_t>(INT64_MAX));
    EXPECT_EQ(TypeSizer::sizeOf(TypeTuple::make({huge, TypeUInt8::instance()}), *sizing), uint64_t(1) << 63);
    const auto tuple = TypeTuple::make({huge, huge, huge});
    KorvidTest::expectError(KorvidTest::caught([&] { TypeSizer::sizeOf(tuple, *sizing); }), "Korvid.TypeSizer",
                            "GeneralErrors", 0,
                            "the size of " + tuple->representation() + " exceeds 2^64 - 1 bytes [sizeOf].");
}

} // namespace KORVID_UNITY_ID
