#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_ValueVectorStoreSized.h"
#include "test_value_stream_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::spaced;

namespace {

std::shared_ptr<ValueVector> packed(const std::shared_ptr<Type>& element,
                                    const std::shared_ptr<StreamCodecInstancing>& codec = StreamBinaryCodec::instance()) {
    auto vector = ValueVector::make(TypeVector::make(element), true, codec);
    EXPECT_TRUE(vector->isPackSized()) << element->representation();
    return vector;
}

std::shared_ptr<ValueVector> packedInts(std::initializer_list<int8_t> values) {
    auto vector = packed(TypeInt8::instance());
    for (const int8_t v : values)
        vector->append(ValueInt8::make(v));
    return vector;
}

const ValueVectorStoreSized& storeOf(const std::shared_ptr<ValueVector>& vector) {
    return static_cast<const ValueVectorStoreSized&>(vector->storage());
}

} // namespace

TEST(ValueVectorStoreSized, PackedOnlyForElementsOfAFixedNonZeroSize) {
    const auto codec = StreamBinaryCodec::instance();
    const KorvidTest::StreamTypes t;
    struct Case {
        const char* name;
        std::shared_ptr<Type> element;
        bool packs;
    };
    const std::vector<Case> cases{
        {"int32", TypeInt32::instance(), true},
        {"uuid", TypeUUId::instance(), true},
        {"vec", TypeVec::make(TypeFloat::instance(), 3), true},
        {"enum", t.color, true},
        {"structure of numbers", t.point, true},
        {"string", TypeString::instance(), false},
        {"void", TypeVoid::instance(), false},
        {"optional", TypeOptional::make(TypeInt8::instance()), false},
        {"structure with a string", t.labelled, false},
        // Elements of no bytes could not be counted.
        {"tuple<>", TypeTuple::make(std::vector<std::shared_ptr<Type>>{}), false},
        {"vec<float, 0>", TypeVec::make(TypeFloat::instance(), 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueVector::make(TypeVector::make(c.element), true, codec)->isPackSized(), c.packs) << c.name;
    EXPECT_FALSE(ValueVector::make(TypeVector::make(TypeInt32::instance()), false, codec)->isPackSized());
    EXPECT_FALSE(ValueVector::make(TypeVector::make(TypeInt32::instance()), true, nullptr)->isPackSized());
}

TEST(ValueVectorStoreSized, KeepsTheEncodingsBackToBack) {
    auto vector = packed(TypeInt16::instance());
    vector->append(ValueInt16::make(1));
    vector->append(ValueInt16::make(-2));
    vector->insert(1, ValueInt16::make(3));
    EXPECT_EQ(spaced(storeOf(vector).bytes()), "01 00 03 00 fe ff");
    vector->set(0, ValueInt16::make(0x0102));
    vector->exchange(0, 2);
    EXPECT_EQ(spaced(storeOf(vector).bytes()), "fe ff 03 00 02 01");
    EXPECT_EQ(vector->size(), 3u);

    // In token-binary each element keeps its token.
    auto tokens = packed(TypeInt16::instance(), StreamTokenBinaryCodec::instance());
    tokens->append(ValueInt16::make(1));
    EXPECT_EQ(storeOf(tokens).elementSize(), 3u);
    EXPECT_EQ(spaced(storeOf(tokens).bytes()), "06 01 00");
    EXPECT_EQ(tokens->representation(), "[1]");
}

TEST(ValueVectorStoreSized, ReadsDecodeNewValuesAndWritesKeepNothing) {
    const auto vecType = TypeVec::make(TypeFloat::instance(), 2);
    auto vector = packed(vecType);
    auto given = ValueVec::make(vecType);
    vector->append(given);
    given->set(0, ValueFloat::make(9.0f));
    EXPECT_EQ(vector->at(0)->representation(), "(0.0, 0.0)");

    const auto first = ValueVec::cast(vector->at(0));
    const auto second = ValueVec::cast(vector->at(0));
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(first->equal(second));
    first->set(1, ValueFloat::make(1.0f));
    EXPECT_EQ(second->representation(), "(0.0, 0.0)");
    EXPECT_EQ(vector->at(0)->representation(), "(0.0, 0.0)");
}

TEST(ValueVectorStoreSized, FindComparesEncodingsCountComparesValues) {
    auto vector = packed(TypeDouble::instance());
    vector->append(ValueDouble::make(-0.0));
    EXPECT_FALSE(vector->index(ValueDouble::make(0.0)).has_value());
    EXPECT_EQ(vector->count(ValueDouble::make(0.0)), 1u);
    EXPECT_EQ(vector->index(ValueDouble::make(-0.0)), std::optional<uint64_t>(0));
    vector->remove(ValueDouble::make(-0.0));
    EXPECT_TRUE(vector->empty());
}

TEST(ValueVectorStoreSized, ExtendCopiesBytesOfOneCodecOnly) {
    auto vector = packedInts({1, 2});
    vector->extend(vector);
    EXPECT_EQ(vector->representation(), "[1, 2, 1, 2]");

    auto other = packedInts({3});
    vector->extend(other);
    EXPECT_EQ(spaced(storeOf(vector).bytes()), "01 02 01 02 03");

    // Token-binary elements are decoded and encoded again in binary.
    auto tokens = packed(TypeInt8::instance(), StreamTokenBinaryCodec::instance());
    tokens->append(ValueInt8::make(4));
    vector->extend(tokens);
    EXPECT_EQ(spaced(storeOf(vector).bytes()), "01 02 01 02 03 04");
    tokens->extend(other);
    EXPECT_EQ(spaced(storeOf(tokens).bytes()), "05 04 05 03");

    // Packed and generic stores meet through values.
    auto generic = ValueVector::make(TypeVector::make(TypeInt8::instance()), false, nullptr);
    generic->extend(other);
    EXPECT_FALSE(generic->isPackSized());
    EXPECT_TRUE(generic->equal(other));
    other->extend(generic);
    EXPECT_EQ(other->representation(), "[3, 3]");
}

TEST(ValueVectorStoreSized, ResizePopClearAndCapacity) {
    const KorvidTest::StreamTypes t;
    auto colors = packed(t.color);
    colors->resize(3);
    EXPECT_EQ(colors->representation(), "[.Red, .Red, .Red]");
    colors->set(2, ValueEnumeration::make(t.color, uint8_t{2}));
    colors->resize(2);
    EXPECT_EQ(spaced(storeOf(colors).bytes()), "00 00");

    auto vector = packedInts({1, 2, 3});
    const auto popped = vector->pop(2);
    EXPECT_EQ(ValueInt8::cast(popped)->value(), 3);
    EXPECT_EQ(storeOf(vector).bytes().size(), 2u);

    vector->reserve(10);
    EXPECT_EQ(vector->capacity(), 10u);
    vector->clear();
    EXPECT_EQ(vector->capacity(), 10u);
    vector->shrinkToFit();
    EXPECT_EQ(vector->capacity(), 0u);
}

TEST(ValueVectorStoreSized, CopyIsAStoreOfItsOwn) {
    auto vector = packedInts({1, 2});
    vector->reserve(50);
    const auto copy = vector->copy();
    EXPECT_TRUE(copy->isPackSized());
    EXPECT_EQ(copy->capacity(), 2u);
    vector->set(0, ValueInt8::make(7));
    EXPECT_EQ(copy->representation(), "[1, 2]");
    EXPECT_TRUE(copy->equal(packedInts({1, 2})));
    auto generic = ValueVector::make(TypeVector::make(TypeInt8::instance()), false, nullptr);
    generic->append(ValueInt8::make(1));
    generic->append(ValueInt8::make(2));
    EXPECT_TRUE(copy->equal(generic));
    EXPECT_EQ(copy->hash(), generic->hash());
}

namespace {

// Payloads appended and read without values: the bytes appending values of
// them stores, and the payload of the value a read decodes.
template <class Kind>
void checkPayloads(std::initializer_list<typename Kind::Payload> list) {
    const typename Kind::Payload* payloads = list.begin();
    const uint64_t count = list.size();
    for (const auto& codec :
         {StreamBinaryCodec::instance(), StreamRawCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        SCOPED_TRACE(codec->name());
        const auto type = TypeVector::make(Kind::make(payloads[0])->type());
        auto byValues = ValueVector::make(type, true, codec);
        for (uint64_t i = 0; i < count; ++i)
            byValues->append(Kind::make(payloads[i]));
        auto byPayloads = ValueVector::make(type, true, codec);
        auto& store = static_cast<ValueVectorStoreSized&>(byPayloads->storage());
        store.appendPayloads<Kind>(payloads, 1);
        store.appendPayloads<Kind>(payloads + 1, count - 1);
        store.appendPayloads<Kind>(payloads, 0);
        EXPECT_EQ(store.bytes(), storeOf(byValues).bytes());
        for (uint64_t i = 0; i < count; ++i) {
            const auto read = store.payloadAt<Kind>(i);
            EXPECT_EQ(std::memcmp(&read, payloads + i, sizeof read), 0) << i;
        }
    }
}

} // namespace

TEST(ValueVectorStoreSized, PayloadsGoInAndOutWithoutValues) {
    checkPayloads<ValueBool>({true, false, true});
    checkPayloads<ValueUInt8>({0, 255, 7});
    checkPayloads<ValueInt16>({-1, 0x0102, 3});
    checkPayloads<ValueUInt32>({0xdeadbeef, 1});
    checkPayloads<ValueInt64>({INT64_MIN, -2, INT64_MAX});
    checkPayloads<ValueFloat>({-0.0f, 1.5f, std::numeric_limits<float>::infinity()});
    checkPayloads<ValueDouble>({-0.0, 0.1, std::numeric_limits<double>::denorm_min()});
}

TEST(ValueVectorStoreSized, PayloadsOfAnotherKindAreRefused) {
    auto vector = packedInts({1});
    auto& store = static_cast<ValueVectorStoreSized&>(vector->storage());
    const int16_t payload = 2;
    KorvidTest::expectError(KorvidTest::caught([&] { store.appendPayloads<ValueInt16>(&payload, 1); }),
                            "Korvid.ValueVectorStoreSized", "PanicErrors", 10,
                            "Panic: payloads of another kind than the elements' int8 [appendPayloads].");
    KorvidTest::expectError(KorvidTest::caught([&] { store.payloadAt<ValueInt16>(0); }),
                            "Korvid.ValueVectorStoreSized", "PanicErrors", 10,
                            "Panic: payloads of another kind than the elements' int8 [payloadAt].");
    EXPECT_EQ(vector->representation(), "[1]");
}

} // namespace KORVID_UNITY_ID
