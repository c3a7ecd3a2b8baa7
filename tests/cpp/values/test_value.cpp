// Tests of Value: total order, copies, created defaults and the errors of unknown kinds.
#include "Korvid_NameSpace.h"
#include "Korvid_TestSupport.h"
#include "Korvid_Type.h"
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
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVoid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

using ValuePtr = std::shared_ptr<Value>;

// A type of any code, to reach the branches no real type of the scalar
// kinds takes.
class CodeType : public Type {
public:
    // The code is cast without a check, which lets the tests pass numbers such as 33 or 255. The
    // text is what error messages print for this type.
    CodeType(uint8_t code, std::string text) : Type(static_cast<TypeCode>(code), UUId()), _text(std::move(text)) {}
    std::string representationIn(const NameSpace&) const override { return _text; }

private:
    std::string _text;
};

// A value claiming a code no value kind has.
class StrayValue : public Value {
public:
    // The type carries the code, and `typeCode` reads it from there, so value and type cannot
    // disagree.
    explicit StrayValue(uint8_t code) : _type(std::make_shared<CodeType>(code, "stray")) {}
    TypeCode typeCode() const override { return _type->typeCode(); }
    std::shared_ptr<Type> type() const override { return _type; }
    void checkType(const std::string&, const std::string&, const Type&) const override {}
    std::string representation() const override { return "stray"; }
    std::string description() const override { return "stray"; }
    std::string descriptionIn(const NameSpace&) const override { return "stray"; }
    // The hash, equality and order below are fillers: the tests hand this value to Value::copy and
    // compare it with nothing.
    uint64_t hash() const override { return 0; }
    bool equal(const std::shared_ptr<Value>&) const override { return false; }
    int compare(const std::shared_ptr<Value>&) const override { return 0; }

private:
    std::shared_ptr<Type> _type;
};

// One or more values of every kind there is so far, in no particular order.
std::vector<ValuePtr> pool() {
    // The list includes values that collide on purpose. Float -0.0 and zero are distinct objects
    // that must compare equal, uint16 1 and int32 1 are the same number in different kinds, and
    // "ab" is a prefix of "abc". NaN appears in both real kinds.
    return {
        ValueVoid::make(),
        ValueBool::True(),
        ValueBool::False(),
        ValueUInt8::make(200),
        ValueUInt8::make(0),
        ValueUInt16::make(1),
        ValueUInt32::make(4000000000u),
        ValueUInt64::make(UINT64_MAX),
        ValueInt8::make(-1),
        ValueInt8::make(5),
        ValueInt16::make(-300),
        ValueInt32::make(1),
        ValueInt64::make(0),
        ValueInt64::make(-9),
        ValueFloat::NaN(),
        ValueFloat::make(-0.0f),
        ValueFloat::Zero(),
        ValueFloat::make(0.25f),
        ValueDouble::NaN(),
        ValueDouble::NegInf(),
        ValueDouble::make(-0.0),
        ValueDouble::make(2.5),
        ValueDouble::Inf(),
        ValueBlobId::Invalid(),
        ValueBlobId::make(sampleBlobId()),
        ValueCommitId::make(),
        ValueUUId::make(),
        ValueUUId::Invalid(),
        ValueString::make("ab"),
        ValueString::make("abc"),
        ValueString::Empty(),
        ValueBlob::make(Blob{1, 2}),
        ValueBlob::Empty(),
    };
}

} // namespace

// Runs over every ordered pair of the pool, including each value with itself, and checks `compare`
// for the laws of a total order. `equal` and `hash` are held against the same result, so changing
// one of the three means changing the others with it.
TEST(Value, CompareIsATotalOrderThatAgreesWithEqualAndHash) {
    const std::vector<ValuePtr> values = pool();
    for (const ValuePtr& a : values) {
        for (const ValuePtr& b : values) {
            SCOPED_TRACE(a->description() + " vs " + b->description());
            const int ab = a->compare(b);
            // An assertion that stops the test, since the checks below do arithmetic on this
            // result.
            ASSERT_TRUE(ab == 0 || ab == 1 || ab == 2) << ab;
            // Swapping the operands must mirror the result: 2 - ab turns 0 into 2 and 2 into 0,
            // and leaves 1 alone.
            EXPECT_EQ(b->compare(a), 2 - ab);
            EXPECT_EQ(a->equal(b), ab == Compared::equal);
            // Equal values must hash alike. Unequal values may collide, so nothing is asked of
            // them.
            if (ab == Compared::equal) {
                EXPECT_EQ(a->hash(), b->hash());
            }
            // Between kinds the type code decides and the content has no say, so uint16 1 and
            // int32 1 are never equal.
            if (a->typeCode() != b->typeCode()) {
                EXPECT_EQ(ab, static_cast<int>(a->typeCode()) < static_cast<int>(b->typeCode()) ? Compared::less
                                                                                                 : Compared::greater);
            }
            // Transitivity: whenever a is below b and b is below c, a must be below c. Other
            // triples are passed over.
            for (const ValuePtr& c : values) {
                if (ab == Compared::less && b->compare(c) == Compared::less) {
                    EXPECT_EQ(a->compare(c), Compared::less) << c->description();
                }
            }
        }
    }
}

TEST(Value, CopyOfAnImmutableValueIsTheSameObject) {
    for (const ValuePtr& value : pool()) {
        SCOPED_TRACE(value->description());
        // Compares addresses, not contents: copying must hand back the very object it was given.
        EXPECT_EQ(Value::copy(value).get(), value.get());
    }
}

// The defaults are shared objects, so the test compares pointers: `create` must return the
// instance that the value class hands out, and return it again on a second call.
TEST(Value, CreateGivesTheSharedScalarDefaults) {
    struct Case {
        std::shared_ptr<Type> type;
        ValuePtr expected;
        std::string description;
    };
    // Invalid blob and commit ids are both written as forty zeros.
    const std::string zeros40(40, '0');
    const std::vector<Case> cases{
        {TypeVoid::instance(), ValueVoid::make(), "void"},
        {TypeBool::instance(), ValueBool::False(), "false:bool"},
        {TypeUInt8::instance(), ValueUInt8::Zero(), "0:uint8"},
        {TypeUInt16::instance(), ValueUInt16::Zero(), "0:uint16"},
        {TypeUInt32::instance(), ValueUInt32::Zero(), "0:uint32"},
        {TypeUInt64::instance(), ValueUInt64::Zero(), "0:uint64"},
        {TypeInt8::instance(), ValueInt8::Zero(), "0:int8"},
        {TypeInt16::instance(), ValueInt16::Zero(), "0:int16"},
        {TypeInt32::instance(), ValueInt32::Zero(), "0:int32"},
        {TypeInt64::instance(), ValueInt64::Zero(), "0:int64"},
        {TypeFloat::instance(), ValueFloat::Zero(), "0.0:float"},
        {TypeDouble::instance(), ValueDouble::Zero(), "0.0:double"},
        {TypeBlobId::instance(), ValueBlobId::Invalid(), zeros40 + ":blob_id"},
        {TypeCommitId::instance(), ValueCommitId::Invalid(), zeros40 + ":commit_id"},
        {TypeUUId::instance(), ValueUUId::Invalid(), "00000000-0000-0000-0000-000000000000:uuid"},
        {TypeString::instance(), ValueString::Empty(), "'':string"},
        {TypeBlob::instance(), ValueBlob::Empty(), "blob(0):blob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const ValuePtr first = Value::create(c.type);
        EXPECT_EQ(first.get(), c.expected.get());
        EXPECT_EQ(Value::create(c.type).get(), first.get());
        EXPECT_EQ(first->typeCode(), c.type->typeCode());
        // Comparing shared pointers compares addresses, so the value must refer to the same type
        // instance, not to an equal one.
        EXPECT_EQ(first->type(), c.type);
        EXPECT_EQ(first->description(), c.description);
    }
}

TEST(Value, CreateOfConceptLikeAndUnknownCodesRaises) {
    // These three codes get an error of their own, which wraps the type's text in key<...> as the
    // expected type. The codes in the second loop fall through to the panic for unhandled types.
    for (uint8_t code : {30, 31, 32}) {
        // Cast to int because a uint8_t would be printed as a character in the trace.
        SCOPED_TRACE(static_cast<int>(code));
        const auto type = std::make_shared<CodeType>(code, "Space::Thing");
        expectError(caught([&] { Value::create(type); }), "Korvid.Value", "TypeErrors", 1,
                    "expected key<Space::Thing>, got Space::Thing [create].");
    }
    for (uint8_t code : {33, 255}) {
        SCOPED_TRACE(static_cast<int>(code));
        const auto type = std::make_shared<CodeType>(code, "odd");
        expectError(caught([&] { Value::create(type); }), "Korvid.Value", "PanicErrors", 0,
                    "Panic: unhandled type odd [create].");
    }
}

// Codes 30 and 32 make `create` report a type error, but `copy` gives them the same panic as the
// unknown code 33.
TEST(Value, CopyOfAValueWithoutAKindRaises) {
    for (uint8_t code : {30, 32, 33}) {
        SCOPED_TRACE(static_cast<int>(code));
        const ValuePtr stray = std::make_shared<StrayValue>(code);
        expectError(caught([&] { Value::copy(stray); }), "Korvid.Value", "PanicErrors", 0,
                    "Panic: unhandled type stray [copy].");
    }
}

TEST(Value, TypeOfAScalarIsTheKeywordInstance) {
    // `type` must return the one shared instance of each scalar type, which these checks compare
    // by address.
    EXPECT_EQ(ValueInt16::make(3)->type(), TypeInt16::instance());
    EXPECT_EQ(ValueString::Empty()->type(), TypeString::instance());
    EXPECT_EQ(ValueVoid::make()->type(), TypeVoid::instance());
    EXPECT_EQ(ValueBlob::Empty()->typeCode(), TypeCode::Blob);
    EXPECT_EQ(ValueUUId::Invalid()->typeCode(), TypeCode::UUId);
}

} // namespace KORVID_UNITY_ID
