/*
 * Checks the runtime ids, code predicates and names that TypeHelper gives. An id is the MD5 of a
 * byte stream, so IdentityStream lets a test append the expected bytes by hand, chained in order,
 * and digest them at the end for comparison with the id TypeHelper computed. Two literal ids pin
 * the result itself, which a comparison of two computations could not do. The predicates are run
 * over the whole range of a byte, and to_string is also given codes past the last kind, where it
 * has to throw.
 */
#include "Korvid_Error.h"
#include "Korvid_HashMD5.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// A runtime id computed the long way: the identity stream built by hand and
// digested in one piece.
struct IdentityStream {
    std::vector<uint8_t> bytes;

    // Returns the stream itself so that calls chain; the order of the calls is the order of the
    // digested bytes.
    IdentityStream& byte(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    // Appends the type's finished 16-byte id rather than its own stream, so a nested type adds the
    // same length however deep it is.
    IdentityStream& id(const std::shared_ptr<Type>& type) {
        const auto b = type->runtimeId().bytes();
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    // Writes eight bytes, lowest first, whatever the host's byte order: 3 becomes 03 00 00 00 00
    // 00 00 00.
    IdentityStream& uint64(uint64_t value) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    UUId runtimeId() const {
        return UUId::parse(StringHelper::formatAsUUId(HashMD5::hash(bytes.data(), bytes.size())));
    }
};

} // namespace

TEST(TypeHelper, WorkedRuntimeIds) {
    EXPECT_EQ(TypeHelper::primitiveRuntimeId("int64").encoded(), "b6b5549c-282e-7c7d-00e2-eda90d060364");
    EXPECT_EQ(TypeHelper::vectorRuntimeId(TypeInt64::instance()).encoded(), "a4416dc4-c316-5ed7-7adb-9eef5ac070ab");
    // A second computation gives the same id.
    EXPECT_EQ(TypeHelper::vectorRuntimeId(TypeInt64::instance()), TypeHelper::vectorRuntimeId(TypeInt64::instance()));
}

TEST(TypeHelper, IdentityStreamsOfParameterisedKinds) {
    const std::shared_ptr<Type> i8 = TypeInt8::instance();
    const std::shared_ptr<Type> i32 = TypeInt32::instance();
    const std::shared_ptr<Type> i64 = TypeInt64::instance();
    const std::shared_ptr<Type> str = TypeString::instance();
    const std::shared_ptr<Type> dbl = TypeDouble::instance();
    const std::shared_ptr<Type> anyConcept = TypeAnyConcept::instance();

    struct Case {
        const char* what;
        UUId computed;
        IdentityStream expected;
    };
    // Each stream opens with the type code, then come the element ids and last the sizes.
    // vec<double, 3> is 1 + 16 + 8 = 25 bytes, and tuple<> is the code byte 19 alone. No element
    // count is written for tuples and variants.
    const std::vector<Case> cases{
        {"vec<double, 3>", TypeHelper::vecRuntimeId(dbl, 3), IdentityStream().byte(17).id(dbl).uint64(3)},
        {"mat<double, 4, 3>", TypeHelper::matRuntimeId(dbl, 4, 3),
         IdentityStream().byte(18).id(dbl).uint64(4).uint64(3)},
        {"tuple<>", TypeHelper::tupleRuntimeId({}), IdentityStream().byte(19)},
        {"tuple<int8>", TypeHelper::tupleRuntimeId({i8}), IdentityStream().byte(19).id(i8)},
        {"tuple<int64, string, int64>", TypeHelper::tupleRuntimeId({i64, str, i64}),
         IdentityStream().byte(19).id(i64).id(str).id(i64)},
        {"optional<int64>", TypeHelper::optionalRuntimeId(i64), IdentityStream().byte(20).id(i64)},
        {"vector<int8>", TypeHelper::vectorRuntimeId(i8), IdentityStream().byte(21).id(i8)},
        {"set<int64>", TypeHelper::setRuntimeId(i64), IdentityStream().byte(22).id(i64)},
        {"map<string, int64>", TypeHelper::mapRuntimeId(str, i64), IdentityStream().byte(23).id(str).id(i64)},
        {"xarray<int64>", TypeHelper::xarrayRuntimeId(i64), IdentityStream().byte(24).id(i64)},
        {"variant<int32, string>", TypeHelper::variantRuntimeId({i32, str}),
         IdentityStream().byte(26).id(i32).id(str)},
        {"variant<string, int32>", TypeHelper::variantRuntimeId({str, i32}),
         IdentityStream().byte(26).id(str).id(i32)},
        {"key<any_concept>", TypeHelper::keyRuntimeId(anyConcept), IdentityStream().byte(29).id(anyConcept)},
    };
    // Two cases with the same id would collapse into one entry and leave the set smaller than the
    // case list.
    std::set<UUId> distinct;
    for (const auto& c : cases) {
        EXPECT_EQ(c.computed, c.expected.runtimeId()) << c.what;
        distinct.insert(c.computed);
    }
    // Code bytes, parameter order and sizes all separate the ids.
    EXPECT_EQ(distinct.size(), cases.size());
    EXPECT_NE(TypeHelper::vecRuntimeId(dbl, 3), TypeHelper::vecRuntimeId(dbl, 4));
    EXPECT_NE(TypeHelper::matRuntimeId(dbl, 4, 3), TypeHelper::matRuntimeId(dbl, 3, 4));
}

TEST(TypeHelper, CodePredicates) {
    struct Predicate {
        const char* name;
        // The uint8_t parameter picks one overload of each predicate; the TypeCode overloads are
        // checked separately at the end.
        bool (*test)(uint8_t);
        std::set<int> trueFor;
    };
    // Both ends are included: range(2, 11) holds the ten codes 2 to 11.
    auto range = [](int from, int to) {
        std::set<int> codes;
        for (int c = from; c <= to; ++c)
            codes.insert(c);
        return codes;
    };
    const std::vector<Predicate> predicates{
        {"isPrimitive", TypeHelper::isPrimitive, range(0, 16)},
        {"isBoolOrNumeric", TypeHelper::isBoolOrNumeric, range(1, 11)},
        {"isNumeric", TypeHelper::isNumeric, range(2, 11)},
        {"isInteger", TypeHelper::isInteger, range(2, 9)},
        {"isReal", TypeHelper::isReal, {10, 11}},
        {"isContainer", TypeHelper::isContainer, range(19, 26)},
        {"isUnwrappable", TypeHelper::isUnwrappable, {20, 25, 26}},
        {"isPolymorphic", TypeHelper::isPolymorphic, {25, 26, 31, 32}},
        {"isConceptLike", TypeHelper::isConceptLike, {30, 31, 32}},
    };
    // Codes absent from trueFor have to answer false, also those from 33 to 255 that name no kind.
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (const auto& p : predicates)
        for (int code = 0; code <= 255; ++code)
            EXPECT_EQ(p.test(static_cast<uint8_t>(code)), p.trueFor.count(code) == 1) << p.name << " " << code;

    // The TypeCode overloads answer alike.
    EXPECT_TRUE(TypeHelper::isNumeric(TypeCode::Double));
    EXPECT_FALSE(TypeHelper::isNumeric(TypeCode::Bool));
    EXPECT_FALSE(TypeHelper::isPolymorphic(TypeCode::Key));
    EXPECT_TRUE(TypeHelper::isConceptLike(TypeCode::AnyConcept));
}

TEST(TypeHelper, ToString) {
    EXPECT_EQ(TypeHelper::to_string(0), "void");
    EXPECT_EQ(TypeHelper::to_string(TypeCode::XArray), "xarray");
    EXPECT_EQ(TypeHelper::to_string(32), "any_concept");
    // 32 is the last named code, so 33 is the first that must be refused and 255 is the largest a
    // byte can hold.
    for (int code : {33, 255}) {
        try {
            TypeHelper::to_string(static_cast<uint8_t>(code));
            // Reached only when to_string returns, which would otherwise let the test pass without
            // a single check.
            ADD_FAILURE() << code;
        } catch (const Error& error) {
            EXPECT_EQ(error.component(), "Korvid.TypeHelper");
            EXPECT_EQ(error.domain(), "PanicErrors");
            EXPECT_EQ(error.code(), 1);
            EXPECT_EQ(error.message(), "Panic: unhandled type code ??? [to_string].");
        }
    }
}

} // namespace KORVID_UNITY_ID
