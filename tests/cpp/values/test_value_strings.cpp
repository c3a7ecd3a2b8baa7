// Tests of the string, identifier and blob values: texts, UTF-8 checks, order, equality and hashes.
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVoid.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

using ValuePtr = std::shared_ptr<Value>;

// Hands over a temporary copy, so the caller's text stays whole when the value takes its argument.
ValuePtr str(const std::string& text) { return ValueString::make(std::string(text)); }

ValuePtr blob(std::initializer_list<uint8_t> bytes) { return ValueBlob::make(Blob(bytes)); }

// The last byte is set to 1 so that the result differs from the nil id even when first is 0. The
// row "uuid nil first" depends on this.
UUId uuidStartingWith(uint8_t first) {
    UUId::Bytes b{};
    b[0] = first;
    b[15] = 1;
    return UUId(b);
}

// Blob ids and commit ids have 20 bytes and print as two hex digits each, so a zero id prints as
// 40 zeros.
const std::string kZeros40(40, '0');

} // namespace

TEST(ValueString, RepresentationQuotesAndEscapes) {
    struct Case {
        const char* label;
        std::string text;
        std::string representation;
    };
    const std::vector<Case> cases{
        {"empty", "", "''"},
        {"apostrophe", "it's", "'it\\'s'"},
        {"tab backslash 0x01", std::string("a\tb\\c\x01", 6), "'a\\tb\\\\c\\u0001'"},
        {"control letters", "\b\f\n\r", "'\\b\\f\\n\\r'"},
        {"byte 0 and escape", std::string("\0\x1b", 2), "'\\u0000\\u001b'"},
        {"double quote", "say \"hi\"", "'say \"hi\"'"},
        {"two-byte character", "caf\xc3\xa9", "'caf\xc3\xa9'"},
        {"delete", "\x7f", "'\x7f'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ValuePtr value = str(c.text);
        EXPECT_EQ(value->representation(), c.representation);
        // The description is the escaped text plus the type name, while string() must give back
        // the raw bytes without any escaping.
        EXPECT_EQ(value->description(), c.representation + ":string");
        EXPECT_EQ(ValueString::cast(value)->string(), c.text);
    }
}

TEST(ValueString, EmptyIsOneSharedObject) {
    // Comparing shared pointers compares addresses, so this asks for one and the same object.
    EXPECT_EQ(ValueString::Empty(), ValueString::Empty());
    EXPECT_EQ(ValueString::Empty()->representation(), "''");
    EXPECT_EQ(ValueString::Empty()->description(), "'':string");
    // A new empty string is another object than the shared one, but equal to it by content. Code
    // must therefore not test for emptiness by comparing pointers with Empty().
    EXPECT_NE(ValueString::make(""), ValueString::Empty());
    EXPECT_TRUE(ValueString::make("")->equal(ValueString::Empty()));
}

TEST(ValueString, MakeAcceptsWellFormedUTF8Only) {
    // These sit on the edges of what UTF-8 allows: U+0000, U+FFFF, the highest code point
    // U+10FFFF, the first two-byte character U+0080, and U+D7FF just below the surrogates.
    const std::vector<std::string> accepted{
        std::string("\0", 1), "\xef\xbf\xbf", "\xf4\x8f\xbf\xbf", "\xc2\x80", "\xed\x9f\xbf", "plain",
    };
    for (const std::string& text : accepted) {
        SCOPED_TRACE(hexOf(StringHelper::toBytes(text)));
        EXPECT_EQ(ValueString::make(std::string(text))->string(), text);
    }
    // The refused texts cover overlong forms (c0 80, e0 80 80, c1 bf), the surrogate U+D800 (ed a0
    // 80), code points above U+10FFFF (f4 90 and f5), a continuation byte without a lead, the byte
    // ff, and a three-byte character cut off after two bytes.
    const std::vector<std::string> refused{
        "\xc0\x80", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
        "\x80",     "\xff",         "ab\xe2\x82",   "\xc1\xbf",
    };
    for (const std::string& text : refused) {
        // The trace shows the bytes in hex, as these texts cannot be printed reliably.
        SCOPED_TRACE(hexOf(StringHelper::toBytes(text)));
        // A separate string is needed because std::move only permits the callee to take it. The
        // check has to come before the bytes are taken, or the caller would lose the text along
        // with the exception.
        std::string argument = text;
        expectError(caught([&] { ValueString::make(std::move(argument)); }), "Korvid.ValueString", "TypeErrors", 130,
                    "the value is not valid UTF-8; a string holds UTF-8 text (use a blob for arbitrary bytes).");
        // A refused text is not consumed.
        EXPECT_EQ(argument, text);
    }
}

TEST(ValueString, OrderEqualityAndHash) {
    struct Case {
        const char* label;
        ValuePtr a;
        ValuePtr b;
        int compare;
    };
    // Compare gives 0 for less, 1 for equal and 2 for greater. Bytes count as unsigned: c3 is 195
    // and sorts above z, 122, whereas a signed char would turn it into -61. A shorter text that is
    // a prefix comes first. Between different kinds the content plays no part, so even the empty
    // string is above int64 1.
    const std::vector<Case> cases{
        {"prefix first", str("ab"), str("abc"), 0},
        {"first byte decides", str("b"), str("abc"), 2},
        {"same text", str("abc"), str("abc"), 1},
        {"empty first", str(""), str("a"), 0},
        {"bytes unsigned", str("\xc3\xa9"), str("z"), 2},
        {"string > blob_id", str("a"), ValueBlobId::Invalid(), 2},
        {"string < blob", str("a"), ValueBlob::Empty(), 0},
        {"string > int64", str(""), ValueInt64::make(1), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.a->compare(c.b), c.compare);
        // Equality must agree with the order: equal is true exactly for the rows where compare
        // gives 1.
        EXPECT_EQ(c.a->equal(c.b), c.compare == 1);
    }
    // Two separate objects with the same text, so equal hashes cannot come from sharing one
    // object.
    const ValuePtr a = str("same text");
    const ValuePtr b = str("same text");
    EXPECT_EQ(a->hash(), b->hash());
    // The byte hash is libstdc++'s string hash (MurmurHash64A, same seed).
    for (const std::string& text : {std::string(""), std::string("a"), std::string("abcdefgh"),
                                    std::string("abcdefghijklmnopq"), std::string("nul\0in", 6)})
        EXPECT_EQ(str(text)->hash(), std::hash<std::string>{}(text));
}

TEST(ValueString, HashIsComputedOnceUnderConcurrentFirstCalls) {
    const auto value = ValueString::make(std::string(100000, 'x'));
    // Computed from the text with std::hash, not with value->hash(), which would already be the
    // first call and leave the threads nothing to compete for.
    const uint64_t expected = std::hash<std::string>{}(value->string());
    // The latch opens when all four threads have arrived, which brings their first calls close
    // together. The long text makes the calls more likely to overlap.
    std::latch start(4);
    // Sized before the threads start, so each one writes its own element without a lock and the
    // storage does not move.
    std::vector<uint64_t> seen(4);
    std::vector<std::thread> threads;
    // The index is captured by value, since the loop changes i while threads are already running.
    // The rest is captured by reference and outlives them because of the joins below.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = value->hash();
        });
    // Joining makes the writes of the threads visible here, so seen may be read without further
    // synchronisation.
    for (std::thread& t : threads)
        t.join();
    for (uint64_t h : seen)
        EXPECT_EQ(h, expected);
}

TEST(ValueIdentifiers, TextsConstantsAndFactories) {
    EXPECT_EQ(ValueBlobId::Invalid(), ValueBlobId::Invalid());
    EXPECT_EQ(ValueBlobId::Invalid()->representation(), kZeros40);
    EXPECT_EQ(ValueBlobId::Invalid()->description(), kZeros40 + ":blob_id");
    EXPECT_EQ(ValueCommitId::Invalid()->representation(), kZeros40);
    EXPECT_EQ(ValueCommitId::Invalid()->description(), kZeros40 + ":commit_id");
    EXPECT_EQ(ValueUUId::Invalid()->representation(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(ValueUUId::Invalid()->description(), "00000000-0000-0000-0000-000000000000:uuid");

    const BlobId id = sampleBlobId();
    EXPECT_EQ(ValueBlobId::make(id)->representation(), id.encoded());
    EXPECT_EQ(ValueBlobId::make(id)->blobId(), id);
    EXPECT_EQ(ValueCommitId::make(CommitId(sequence20(7)))->commitId(), CommitId(sequence20(7)));
    const UUId u = UUId::parse("0123abcd-4567-89ef-0123-456789abcdef");
    EXPECT_EQ(ValueUUId::make(u)->representation(), "0123abcd-4567-89ef-0123-456789abcdef");

    // The argument-less factories make new objects, not the shared constants.
    const ValuePtr zeroBlobId = ValueBlobId::make();
    // Equal in content but not the same object: the new id is all zeros too, so compare gives 1
    // while the pointers differ.
    EXPECT_NE(zeroBlobId, ValueBlobId::Invalid());
    EXPECT_EQ(zeroBlobId->compare(ValueBlobId::Invalid()), 1);
    const ValuePtr zeroCommitId = ValueCommitId::make();
    EXPECT_NE(zeroCommitId, ValueCommitId::Invalid());
    EXPECT_TRUE(zeroCommitId->equal(ValueCommitId::Invalid()));
    // Unlike the two factories above, which give the zero id, this one gives a valid id that
    // differs from call to call.
    const auto u1 = ValueUUId::make();
    const auto u2 = ValueUUId::make();
    EXPECT_TRUE(u1->uuid().isValid());
    EXPECT_FALSE(u1->equal(u2));
}

TEST(ValueIdentifiers, OrderAndHash) {
    BlobId::Bytes low = sequence20(1);
    // The two ids agree in their first 19 bytes. The last one goes from 20 to 21, so a comparison
    // that stops early would call them equal.
    BlobId::Bytes high = low;
    high[19] = static_cast<uint8_t>(high[19] + 1);
    struct Case {
        const char* label;
        ValuePtr a;
        ValuePtr b;
        int compare;
    };
    // The last two rows set a high id of one kind against the zero id of another: the kind decides
    // before any byte is looked at, giving blob_id, commit_id, uuid in ascending order.
    const std::vector<Case> cases{
        {"blob ids by last byte", ValueBlobId::make(BlobId(low)), ValueBlobId::make(BlobId(high)), 0},
        {"blob ids reversed", ValueBlobId::make(BlobId(high)), ValueBlobId::make(BlobId(low)), 2},
        {"blob ids same bytes", ValueBlobId::make(BlobId(low)), ValueBlobId::make(BlobId(low)), 1},
        {"commit ids by last byte", ValueCommitId::make(CommitId(high)), ValueCommitId::make(CommitId(low)), 2},
        {"uuid bytes unsigned", ValueUUId::make(uuidStartingWith(0x80)), ValueUUId::make(uuidStartingWith(0x7f)), 2},
        {"uuid nil first", ValueUUId::Invalid(), ValueUUId::make(uuidStartingWith(0)), 0},
        {"blob_id < commit_id", ValueBlobId::make(BlobId(high)), ValueCommitId::Invalid(), 0},
        {"uuid > commit_id", ValueUUId::Invalid(), ValueCommitId::make(CommitId(high)), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.a->compare(c.b), c.compare);
        EXPECT_EQ(c.a->equal(c.b), c.compare == 1);
    }
    // The value's hash must be that of the id it wraps, so that both can be used to look up the
    // same thing.
    EXPECT_EQ(ValueBlobId::make(BlobId(low))->hash(), BlobId(low).hash());
    EXPECT_EQ(ValueCommitId::make(CommitId(low))->hash(), CommitId(low).hash());
    const UUId u = uuidStartingWith(0x42);
    EXPECT_EQ(ValueUUId::make(u)->hash(), u.hash());
}

TEST(ValueBlob, TextsHashAndSharing) {
    EXPECT_EQ(ValueBlob::Empty(), ValueBlob::Empty());
    // The text of a blob gives its size in bytes, not its content, so blobs of the same length
    // print alike.
    EXPECT_EQ(ValueBlob::Empty()->representation(), "blob(0)");
    EXPECT_EQ(ValueBlob::Empty()->description(), "blob(0):blob");
    EXPECT_EQ(ValueBlob::Empty()->hash(), 0u);
    EXPECT_EQ(blob({1, 2, 3})->representation(), "blob(3)");
    EXPECT_EQ(blob({1, 2, 3})->description(), "blob(3):blob");

    // The fold a BlobId applies to its 20 bytes.
    const BlobId::Bytes bytes = sequence20(9);
    EXPECT_EQ(ValueBlob::make(asBlob(bytes))->hash(), BlobId(bytes).hash());
    const auto a = blob({5, 6, 7});
    EXPECT_EQ(a->hash(), a->hash());
    EXPECT_EQ(a->hash(), blob({5, 6, 7})->hash());

    // make moves the bytes in.
    Blob big(1 << 20, 0xab);
    // The address has to be noted before the move. If the bytes were copied, the new buffer would
    // lie elsewhere, as the old one is still held by big.
    const uint8_t* data = big.data();
    EXPECT_EQ(ValueBlob::make(std::move(big))->blob().data(), data);
}

TEST(ValueBlob, Order) {
    struct Case {
        const char* label;
        ValuePtr a;
        ValuePtr b;
        int compare;
    };
    // Bytes are compared from the front and length matters only when one blob is a prefix of the
    // other: {1, 9} is below {2, 0, 0} because 1 < 2, and {1, 2, 3} is above {1, 2}. Against
    // another kind even an empty blob is above the string "zzz".
    const std::vector<Case> cases{
        {"above its prefix", blob({1, 2, 3}), blob({1, 2}), 2},
        {"prefix below", blob({1}), blob({1, 2}), 0},
        {"bytes unsigned", blob({0x80}), blob({0x7f}), 2},
        {"first difference decides", blob({1, 9}), blob({2, 0, 0}), 0},
        {"empty below non-empty", ValueBlob::Empty(), blob({0}), 0},
        {"same bytes", blob({4, 5}), blob({4, 5}), 1},
        {"empty equals empty", ValueBlob::make(Blob()), ValueBlob::Empty(), 1},
        {"blob > string", blob({}), str("zzz"), 2},
        {"blob > void", blob({}), ValueVoid::make(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.a->compare(c.b), c.compare);
        EXPECT_EQ(c.a->equal(c.b), c.compare == 1);
    }
}

TEST(ValueTextKinds, CastCheckTypeAndNull) {
    const ValuePtr text = str("t");
    // A successful cast gives back the same object, not a converted copy.
    EXPECT_EQ(ValueString::cast(text).get(), text.get());
    const ValuePtr bytes = blob({1});
    EXPECT_EQ(ValueBlob::cast(bytes).get(), bytes.get());

    expectError(caught([] { ValueUUId::cast(ValueInt64::make(1)); }), "Korvid.ValueUUId", "TypeErrors", 110,
                "expected uuid, got int64 [cast].");
    expectError(caught([&] { ValueBlob::cast(text); }), "Korvid.ValueBlob", "TypeErrors", 110,
                "expected blob, got string [cast].");
    expectError(caught([&] { ValueString::cast(bytes); }), "Korvid.ValueString", "TypeErrors", 110,
                "expected string, got blob [cast].");
    // Both kinds hold 20 bytes, but they are distinct types and neither cast accepts the other.
    expectError(caught([] { ValueBlobId::cast(ValueCommitId::Invalid()); }), "Korvid.ValueBlobId", "TypeErrors",
                110, "expected blob_id, got commit_id [cast].");
    expectError(caught([] { ValueCommitId::cast(ValueBlobId::Invalid()); }), "Korvid.ValueCommitId", "TypeErrors",
                110, "expected commit_id, got blob_id [cast].");

    // The first two arguments say who is asking and in which operation. They serve the error
    // alone: the name becomes its component and the operation ends the message in brackets, as the
    // refusals below show.
    EXPECT_NO_THROW(text->checkType("Test.Caller", "set", *TypeString::instance()));
    EXPECT_NO_THROW(bytes->checkType("Test.Caller", "set", *TypeBlob::instance()));
    expectError(caught([&] { text->checkType("Test.Caller", "set", *TypeInt64::instance()); }), "Test.Caller",
                "TypeErrors", 110, "expected int64, got string [set].");
    expectError(caught([&] { bytes->checkType("Test.Caller", "append", *TypeString::instance()); }), "Test.Caller",
                "TypeErrors", 110, "expected string, got blob [append].");
    expectError(caught([] { ValueUUId::Invalid()->checkType("Test.Caller", "add", *TypeBlob::instance()); }),
                "Test.Caller", "TypeErrors", 110, "expected blob, got uuid [add].");

    struct Case {
        ValuePtr value;
        std::string component;
    };
    const std::vector<Case> cases{
        {text, "Korvid.ValueString"},
        {bytes, "Korvid.ValueBlob"},
        {ValueBlobId::Invalid(), "Korvid.ValueBlobId"},
        {ValueCommitId::Invalid(), "Korvid.ValueCommitId"},
        {ValueUUId::Invalid(), "Korvid.ValueUUId"},
    };
    // Null is an error here, not a value that is unequal or sorts first. The component in the
    // error is the class of the object asked, so each kind has to report under its own name.
    const ValuePtr null;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        expectError(caught([&] { c.value->equal(null); }), c.component, "ContainerErrors", 0,
                    "Unexpected null value [equal].");
        expectError(caught([&] { c.value->compare(null); }), c.component, "ContainerErrors", 0,
                    "Unexpected null value [compare].");
    }
}

} // namespace KORVID_UNITY_ID
