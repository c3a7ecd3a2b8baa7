/*
 * Checks the types that a single keyword names: their codes, ids and texts, and that each exists
 * as one object. A table pairs every such type with its expected data, and the first two tests
 * walk it row by row. The table stores accessor functions and not types, so filling it at program
 * start constructs none of them. The concurrency test depends on that, since it needs
 * TypeString::instance() to be called for the first time by its own threads.
 */
#include "Korvid_Type.h"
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
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVoid.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

struct KeywordType {
    std::shared_ptr<Type> (*instance)();
    int code;
    const char* keyword;
    // MD5 of 16 zero bytes, the keyword's length as 8 little-endian bytes and the keyword.
    const char* runtimeId;
};

// Gives the accessors one common signature. TypeString::instance() returns a pointer to
// TypeString, so its address would not fit the table; the wrapper converts the result to the base
// type.
template <class T>
std::shared_ptr<Type> instanceOf() {
    return T::instance();
}

// Codes 17 to 24 and 26 to 31 have no row, as those kinds need parameters or a declaration. For
// "int64" the digested stream is 16 zero bytes, then 05 and seven zeros, then the five letters, 29
// bytes in all.
const std::vector<KeywordType> kKeywordTypes{
    {instanceOf<TypeVoid>, 0, "void", "e17d3587-b35b-a265-5fd5-50b2cc6ca5e4"},
    {instanceOf<TypeBool>, 1, "bool", "626c4538-6035-7d43-fdfc-cd450549c31d"},
    {instanceOf<TypeUInt8>, 2, "uint8", "3cd999ff-049d-c3c2-88e3-3780577721ef"},
    {instanceOf<TypeUInt16>, 3, "uint16", "f01a26c8-1d5f-a2d0-088d-389291766c25"},
    {instanceOf<TypeUInt32>, 4, "uint32", "c9661f54-67db-790d-12f3-a8c73a9a7e5f"},
    {instanceOf<TypeUInt64>, 5, "uint64", "44b320f6-377a-6223-005c-87944a524ed0"},
    {instanceOf<TypeInt8>, 6, "int8", "28501c33-6f2a-ecb0-f9ab-383b68af729f"},
    {instanceOf<TypeInt16>, 7, "int16", "a25f8bfe-f54f-0bd3-6354-12a5bc39b24c"},
    {instanceOf<TypeInt32>, 8, "int32", "7ac245f8-52de-143e-472a-c9252b40fe01"},
    {instanceOf<TypeInt64>, 9, "int64", "b6b5549c-282e-7c7d-00e2-eda90d060364"},
    {instanceOf<TypeFloat>, 10, "float", "26b45098-0dfc-a391-982f-abfcb9c9264a"},
    {instanceOf<TypeDouble>, 11, "double", "a44c151b-a6c0-be35-14dd-845c075597fd"},
    {instanceOf<TypeBlobId>, 12, "blob_id", "cc658b32-4bc2-beda-ebca-7d3fdfc40da4"},
    {instanceOf<TypeCommitId>, 13, "commit_id", "ee3b5cc4-86db-2239-c63d-c30fd1998ded"},
    {instanceOf<TypeUUId>, 14, "uuid", "e5200c86-5e59-7ab8-8763-7bb275faa7c8"},
    {instanceOf<TypeString>, 15, "string", "433964f2-70d8-6208-f782-3ee877a4776b"},
    {instanceOf<TypeBlob>, 16, "blob", "483283f7-72b8-42ac-107b-98b401a2d216"},
    {instanceOf<TypeAny>, 25, "any", "7f27cd44-482d-67ce-4a3a-e80a61b26bed"},
    {instanceOf<TypeAnyConcept>, 32, "any_concept", "0de7969f-617b-aac3-24fb-64d9b7249fff"},
};

// The type's name is looked up through three unrelated classes, so each is tried in turn, and null
// means that none fits. The caller must keep the type alive while it uses the returned pointer.
const TypeName* typeNameOf(const std::shared_ptr<Type>& type) {
    if (auto primitive = std::dynamic_pointer_cast<TypePrimitive>(type))
        return &primitive->typeName();
    if (auto any = std::dynamic_pointer_cast<TypeAny>(type))
        return &any->typeName();
    if (auto anyConcept = std::dynamic_pointer_cast<TypeAnyConcept>(type))
        return &anyConcept->typeName();
    return nullptr;
}

} // namespace

TEST(TypeModel, KeywordTypesCodesIdsAndTexts) {
    // An arbitrary name space: a keyword has to print the same in it as in the global one.
    const NameSpace shop(UUId::parse("5a0b0000-0000-0000-0000-000000000001"), "Shop");
    for (const auto& row : kKeywordTypes) {
        const auto type = row.instance();
        // The lines below dereference the type, so a null one has to end the test here.
        ASSERT_NE(type, nullptr) << row.keyword;
        EXPECT_EQ(static_cast<int>(type->typeCode()), row.code) << row.keyword;
        EXPECT_EQ(type->runtimeId().encoded(), row.runtimeId) << row.keyword;
        EXPECT_EQ(type->representation(), row.keyword);
        EXPECT_EQ(type->representationIn(shop), row.keyword);
        EXPECT_EQ(type->representationIn(NameSpace::global()), row.keyword);
        EXPECT_EQ(type->description(), row.keyword);
        EXPECT_EQ(type->descriptionIn(shop), row.keyword);

        const TypeName* typeName = typeNameOf(type);
        ASSERT_NE(typeName, nullptr) << row.keyword;
        EXPECT_EQ(typeName->name(), row.keyword);
        EXPECT_TRUE(typeName->nameSpace().isGlobal()) << row.keyword;
        EXPECT_EQ(typeName->representationIn(shop), row.keyword);

        // Only the seventeen scalar types share the primitive base.
        EXPECT_EQ(std::dynamic_pointer_cast<TypePrimitive>(type) != nullptr, row.code <= 16) << row.keyword;
    }
}

TEST(TypeModel, InstanceIsOneObjectPerProcess) {
    for (const auto& row : kKeywordTypes)
        EXPECT_EQ(row.instance().get(), row.instance().get()) << row.keyword;
    EXPECT_EQ(TypeInt64::instance()->runtimeId(), TypeInt64::instance()->runtimeId());
    // The signed and unsigned types of one width must not share an id or a code.
    EXPECT_NE(TypeInt64::instance()->runtimeId(), TypeUInt64::instance()->runtimeId());
    EXPECT_NE(TypeInt64::instance()->typeCode(), TypeUInt64::instance()->typeCode());
}

TEST(TypeModel, ConcurrentFirstUseBuildsOneObject) {
    // ctest runs every test in its own process, so this is the first use of
    // the accessor there; the latch releases all threads at once.
    constexpr int kThreads = 16;
    // The count has to equal the number of threads started; with fewer arrivals they would wait on
    // the latch for good.
    std::latch start(kThreads);
    // Sized before the threads start, so each writes its own slot without a lock, and the joins
    // make the writes visible to the reads below.
    std::vector<const TypeString*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = TypeString::instance().get();
        });
    for (auto& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (const auto* type : seen)
        EXPECT_EQ(type, seen[0]);
    // The threads have dropped their shared pointers by now, so this read also depends on the
    // accessor keeping the object alive.
    EXPECT_EQ(seen[0]->representation(), "string");
}

} // namespace KORVID_UNITY_ID
