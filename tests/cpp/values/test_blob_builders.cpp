/*
 * Follows typed array data from a layout string to bytes and back. A layout such as float-3 yields
 * an element type; bytes for it come either from an array builder, which exposes raw memory, or
 * from an encoder, which takes checked values one by one; a view then reads the finished blob as
 * values again. Builder and encoder can each be finished once, and later use must fail with a
 * precise Error. The tests also cover empty arrays, sizes past 64 bits and indexes out of range.
 */
#include "Korvid_BlobArrayBuilder.h"
#include "Korvid_BlobEncoder.h"
#include "Korvid_BlobEncoderLayout.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobView.h"
#include "Korvid_NumericArray.h"
#include "Korvid_TestSupport.h"
#include "Korvid_Type.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeVec.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueVec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using DataType = BlobLayout::DataType;

namespace {

// The length of the vec type comes from the list itself, so a list of two doubles gives
// vec<double, 2>. The mismatch test relies on this to make a value that a double-3 encoder must
// refuse.
std::shared_ptr<ValueVec> vecOf(const std::shared_ptr<Type>& element, const std::vector<std::shared_ptr<Value>>& xs) {
    auto vec = ValueVec::make(TypeVec::make(element, xs.size()));
    for (std::size_t i = 0; i < xs.size(); ++i)
        vec->set(i, xs[i]);
    return vec;
}

std::shared_ptr<ValueVec> floats3(float a, float b, float c) {
    return vecOf(TypeFloat::instance(), {ValueFloat::make(a), ValueFloat::make(b), ValueFloat::make(c)});
}

// Eleven data types, once with a single component and once with several, so that both the scalar
// and the vec path are taken for each of them.
const std::vector<std::string> kAllLayouts = {
    "uchar-1", "ushort-1", "uint-1",   "ulong-1", "char-1",   "short-1",   "int-1",   "long-1",
    "half-1",  "float-1",  "double-1", "uchar-3", "ushort-2", "uint-4",    "ulong-2", "char-5",
    "short-3", "int-2",    "long-3",   "half-2",  "float-3",  "double-16",
};

} // namespace

TEST(BlobEncoderLayout, ComponentAndElementTypes) {
    struct Case {
        std::string layout, elementType, type;
    };
    // One component maps to the bare scalar type, more than one to a vec of it. The half layouts
    // map to uint16 because their components are handled as raw bits, not as converted numbers.
    const std::vector<Case> cases = {
        {"uchar-1", "uint8", "uint8"},
        {"ushort-1", "uint16", "uint16"},
        {"uint-1", "uint32", "uint32"},
        {"ulong-1", "uint64", "uint64"},
        {"char-1", "int8", "int8"},
        {"short-1", "int16", "int16"},
        {"int-1", "int32", "int32"},
        {"long-1", "int64", "int64"},
        {"half-1", "uint16", "uint16"},
        {"float-1", "float", "float"},
        {"double-1", "double", "double"},
        {"half-2", "uint16", "vec<uint16, 2>"},
        {"double-3", "double", "vec<double, 3>"},
        {"uchar-255", "uint8", "vec<uint8, 255>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const auto layout = BlobEncoderLayout::make(BlobLayout::parse(c.layout));
        EXPECT_EQ(layout->blobLayout(), BlobLayout::parse(c.layout));
        EXPECT_EQ(layout->elementType()->representation(), c.elementType);
        EXPECT_EQ(layout->type()->representation(), c.type);
    }
    // The process-wide scalar instances, shared by every layout of a data type.
    const auto one = BlobEncoderLayout::make(BlobLayout::parse("float-1"));
    // Comparing shared pointers compares addresses, so an equal type held in a second object would
    // fail here.
    EXPECT_EQ(one->elementType(), TypeFloat::instance());
    EXPECT_EQ(one->type(), one->elementType());
    EXPECT_EQ(BlobEncoderLayout::make(BlobLayout::parse("half-4"))->elementType(), TypeUInt16::instance());
}

TEST(BlobEncoderLayout, UnknownDataTypePanics) {
    // The data types are numbered 0 to 10; these two values lie just outside that range at either
    // end.
    for (const int32_t raw : {11, -1}) {
        const Error e = caught([&] { BlobEncoderLayout::elementType_(static_cast<DataType>(raw)); });
        expectError(e, "Korvid.BlobEncoderLayout", "PanicErrors", 10,
                    "Panic: unhandled BlobLayout.DataType [elementType_].");
    }
}

TEST(BlobArrayBuilder, StartsZeroFilledAndBuildsOnce) {
    const auto builder = BlobArrayBuilder::make(BlobLayout::parse("float-3"), 4);
    EXPECT_EQ(builder->blobLayout(), BlobLayout::parse("float-3"));
    EXPECT_EQ(builder->count(), 4u);
    // Four elements of three 4-byte floats: 4 x 3 x 4 = 48 bytes, and 4 x 3 = 12 components.
    EXPECT_EQ(builder->byteCount(), 48u);
    EXPECT_EQ(builder->dataCount(), 12u);
    EXPECT_FALSE(builder->isBuilt());
    // Taken before build, because data() gives null afterwards. The address is compared with that
    // of the finished blob below.
    const uint8_t* before = builder->data();
    ASSERT_NE(before, nullptr);

    const auto blob = builder->build();
    EXPECT_EQ(blob->blob(), Blob(48, 0));
    // The bytes moved into the value rather than being copied.
    EXPECT_EQ(blob->blob().data(), before);
    EXPECT_TRUE(builder->isBuilt());
    EXPECT_EQ(builder->data(), nullptr);
    // The sizes stay readable after the bytes have gone; they describe the array, not the memory
    // still held.
    EXPECT_EQ(builder->count(), 4u);
    EXPECT_EQ(builder->byteCount(), 48u);
    EXPECT_EQ(builder->dataCount(), 12u);

    // Exactly the 48 bytes the builder expects, so a refused copy can only be due to the finished
    // state and not to a wrong size.
    const Blob source(48, 7);
    const auto handedOver = [](const std::string& op) {
        return "the builder handed its bytes over to a blob [" + op + "].";
    };
    expectError(caught([&] { builder->copy(source.data(), source.size()); }), "Korvid.BlobArrayBuilder",
                "BlobBuilderErrors", 0, handedOver("copy"));
    expectError(caught([&] { builder->build(); }), "Korvid.BlobArrayBuilder", "BlobBuilderErrors", 0,
                handedOver("build"));
    // The caller passes the operation name and the message repeats it, so code outside the builder
    // can report a failure under its own name.
    expectError(caught([&] { builder->checkNotBuilt("sq_item"); }), "Korvid.BlobArrayBuilder", "BlobBuilderErrors", 0,
                handedOver("sq_item"));
}

TEST(BlobArrayBuilder, WritesInPlaceAndCopiesWholeArrays) {
    const auto builder = BlobArrayBuilder::make(BlobLayout::parse("float-3"), 4);
    EXPECT_NO_THROW(builder->checkNotBuilt("sq_ass_item"));
    // A marker inside the array. Together with the zero at byte 0 it shows whether the refused
    // copy below wrote anything, since that source holds only ones.
    builder->data()[5] = 0xAB;

    // A copy of the wrong size changes nothing.
    const Blob short47(47, 1);
    expectError(caught([&] { builder->copy(short47.data(), short47.size()); }), "Korvid.BlobArrayBuilder",
                "BlobBuilderErrors", 1, "expects 48 bytes, got 47.");
    EXPECT_EQ(builder->data()[0], 0);
    EXPECT_EQ(builder->data()[5], 0xAB);

    Blob whole(48);
    // The values run from 1 to 48 without a zero, so a byte that was not copied would stand out
    // against the zero-filled start.
    for (std::size_t i = 0; i < whole.size(); ++i)
        whole[i] = static_cast<uint8_t>(i + 1);
    builder->copy(whole.data(), whole.size());
    EXPECT_EQ(builder->build()->blob(), whole);
}

TEST(BlobArrayBuilder, EmptyArray) {
    const auto builder = BlobArrayBuilder::make(BlobLayout::parse("double-2"), 0);
    EXPECT_EQ(builder->byteCount(), 0u);
    EXPECT_EQ(builder->dataCount(), 0u);
    // A null source is accepted here because the size matches the expected 0 bytes and there is
    // nothing to read.
    builder->copy(nullptr, 0);
    EXPECT_TRUE(builder->build()->blob().empty());
}

TEST(BlobArrayBuilder, RefusesSizesBeyondMemory) {
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    // A size past 64 bits, or one the library refuses to allocate: a
    // standard exception, never a builder holding fewer bytes.
    struct Case {
        std::string layout;
        uint64_t count;
        std::string text; // empty: the library's own
    };
    const std::string overflow = "the byte count of the blob array overflows 64 bits";
    // An element of ulong-255 takes 255 x 8 = 2040 bytes, so max / 1000 of them need about twice
    // what 64 bits can count. The two uchar-1 sizes fit the integer but exceed what a vector can
    // hold.
    const std::vector<Case> cases = {
        {"double-1", uint64_t{1} << 61, overflow}, // 2^64 bytes: wraps to 0
        {"ulong-255", max / 1000, overflow},
        {"uchar-1", max, ""}, // fits 64 bits, not a vector
        {"uchar-1", uint64_t{1} << 63, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout + " x " + std::to_string(c.count));
        const std::string text = KorvidTest::standardFailure(
            [&] { BlobArrayBuilder::make(BlobLayout::parse(c.layout), c.count); });
        EXPECT_FALSE(text.empty());
        // The wording of the standard library differs between implementations, so for its own
        // refusals the test asks only for some text.
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(BlobEncoder, ChecksEachValueAgainstTheElementType) {
    const auto ints = BlobEncoder::make(BlobLayout::parse("int-1"));
    EXPECT_EQ(ints->blobLayout(), BlobLayout::parse("int-1"));
    EXPECT_EQ(ints->encoderLayout()->type()->representation(), "int32");
    // Four different bytes, so that their order shows in the result: 04 comes first and 01 last.
    ints->write(ValueInt32::make(0x01020304));
    // A uint32 is as wide as an int32 and would fit the slot. The type is what is compared, not
    // the size.
    expectError(caught([&] { ints->write(ValueUInt32::make(5)); }), "Korvid.BlobEncoder", "TypeErrors", 110,
                "expected int32, got uint32 [write].");
    expectError(caught([&] { ints->write(nullptr); }), "Korvid.BlobEncoder", "ContainerErrors", 0,
                "Unexpected null value [write].");
    ints->write(ValueInt32::make(-1));
    // Little-endian whatever the host; the refused values left nothing behind.
    EXPECT_EQ(ints->endEncoding()->blob(), (Blob{0x04, 0x03, 0x02, 0x01, 0xff, 0xff, 0xff, 0xff}));

    const auto doubles = BlobEncoder::make(BlobLayout::parse("double-3"));
    const auto d = TypeDouble::instance();
    doubles->write(vecOf(d, {ValueDouble::make(1.0), ValueDouble::make(2.0), ValueDouble::make(3.0)}));
    // The number of components is part of the type, so a shorter vec is refused as a whole instead
    // of being written in part.
    expectError(caught([&] {
                    doubles->write(vecOf(d, {ValueDouble::make(1.0), ValueDouble::make(2.0)}));
                }),
                "Korvid.BlobEncoder", "TypeErrors", 110, "expected vec<double, 3>, got vec<double, 2> [write].");
    expectError(caught([&] { doubles->write(ValueDouble::make(1.0)); }), "Korvid.BlobEncoder", "TypeErrors", 110,
                "expected vec<double, 3>, got double [write].");
    // One vec of three doubles, 3 x 8 = 24 bytes. The two refused values added nothing.
    EXPECT_EQ(doubles->endEncoding()->blob().size(), 24u);
}

TEST(BlobEncoder, IsEndedOnce) {
    const auto encoder = BlobEncoder::make(BlobLayout::parse("float-1"));
    encoder->write(ValueFloat::make(1.5f));
    EXPECT_EQ(encoder->endEncoding()->blob().size(), 4u);
    // The value has the right type and so passes the encoder's type check; the refusal comes from
    // the stream beneath it. That is why the component and the operation name are those of the
    // stream.
    expectStreamError(caught([&] { encoder->write(ValueFloat::make(2.0f)); }), "Korvid.StreamBinaryEncoder", 1,
                      "Stream is ended [writeFloat].");
    expectStreamError(caught([&] { encoder->endEncoding(); }), "Korvid.StreamBinaryEncoder", 1,
                      "Stream is ended [endEncoding].");
}

TEST(BlobView, ReadsBackWhatTheEncoderWrote) {
    const auto encoder = BlobEncoder::make(BlobLayout::parse("float-3"));
    const std::vector<std::shared_ptr<ValueVec>> written = {floats3(1, 2, 3), floats3(-0.5f, 0, 4),
                                                            floats3(7, 8, 9.25f)};
    for (const auto& v : written)
        encoder->write(v);
    const auto blob = encoder->endEncoding();
    ASSERT_EQ(blob->blob().size(), 36u);

    const auto view = BlobView::make(BlobLayout::parse("float-3"), blob);
    // The view holds the very blob it was given, as the pointer comparison shows, and not a copy
    // of it.
    EXPECT_EQ(view->blob(), blob);
    EXPECT_EQ(view->blobLayout(), BlobLayout::parse("float-3"));
    EXPECT_EQ(view->count(), 3u);
    EXPECT_EQ(view->dataCount(), 9u);
    // Any order: each `at` seeks on its own.
    for (const std::size_t i : {2u, 0u, 1u, 2u}) {
        const auto element = view->at(i);
        EXPECT_EQ(element->type()->representation(), "vec<float, 3>");
        EXPECT_TRUE(element->equal(written[i])) << element->representation();
    }
    // A fresh value per call: changing it leaves the view alone.
    auto first = ValueVec::cast(view->at(0));
    // Changes the value that at(0) returned. The next read must still give 1, 2, 3, which it could
    // not if the view handed out a shared object.
    first->set(0, ValueFloat::make(100.0f));
    EXPECT_TRUE(view->at(0)->equal(written[0]));
}

TEST(BlobView, EveryLayoutRoundTripsItsBytes) {
    // Raw bytes -> view -> encoder gives the same bytes (the host is
    // little-endian, so the raw array and the encoded form coincide).
    for (const std::string& text : kAllLayouts) {
        SCOPED_TRACE(text);
        const BlobLayout layout = BlobLayout::parse(text);
        const auto builder = BlobArrayBuilder::make(layout, 5);
        // 37 is odd, so any 256 bytes in a row are all different, and an element read from its
        // neighbour's place gives other bytes. For example, i = 7 stores 270 - 256 = 14.
        for (uint64_t i = 0; i < builder->byteCount(); ++i)
            builder->data()[i] = static_cast<uint8_t>(i * 37 + 11);
        const auto blob = builder->build();
        const auto view = BlobView::make(layout, blob);
        ASSERT_EQ(view->count(), 5u);
        EXPECT_EQ(view->dataCount(), 5u * layout.components);
        const auto encoder = BlobEncoder::make(layout);
        for (uint64_t i = 0; i < view->count(); ++i) {
            const auto element = view->at(i);
            // Compares runtime ids, so the values read must carry the type that the view's layout
            // announces.
            EXPECT_EQ(element->type()->runtimeId(), view->encoderLayout()->type()->runtimeId());
            encoder->write(element);
        }
        // The comparison is on bytes, not on values: a pattern that reads as NaN would never equal
        // itself as a number, yet must survive here bit for bit.
        EXPECT_EQ(encoder->endEncoding()->blob(), blob->blob());
    }
}

TEST(BlobView, HalfComponentsAreTheirRawBits) {
    // Low byte first, these are 3c00 and 7bff, the half-precision forms of 1 and 65504. A numeric
    // conversion would return those numbers; the view has to give 15360 and 31743, the bits
    // themselves.
    const auto view = BlobView::make(BlobLayout::parse("half-1"), ValueBlob::make(Blob{0x00, 0x3c, 0xff, 0x7b}));
    ASSERT_EQ(view->count(), 2u);
    EXPECT_TRUE(view->at(0)->equal(ValueUInt16::make(0x3c00)));
    EXPECT_TRUE(view->at(1)->equal(ValueUInt16::make(0x7bff)));
}

TEST(BlobView, RefusesBadSizesAndIndexes) {
    // Ten bytes hold no whole 12-byte element. The view is refused when it is made, so a partial
    // element at the end never becomes a question of indexing.
    expectError(caught([] { BlobView::make(BlobLayout::parse("float-3"), ValueBlob::make(Blob(10))); }),
                "Korvid.BlobView", "BlobLayoutErrors", 0,
                "the size of the blob 10 is not a multiple of the size of an element 12.");
    expectError(caught([] { BlobView::make(BlobLayout::parse("float-3"), nullptr); }), "Korvid.BlobView",
                "ContainerErrors", 0, "Unexpected null value [make].");

    // Zero bytes are a multiple of any element size, so the view is valid but has no valid index,
    // not even 0.
    const auto empty = BlobView::make(BlobLayout::parse("float-3"), ValueBlob::Empty());
    EXPECT_EQ(empty->count(), 0u);
    EXPECT_EQ(empty->dataCount(), 0u);
    expectError(caught([&] { empty->at(0); }), "Korvid.BlobView", "ContainerErrors", -2,
                "Index 0 is out of range [at].");

    // A failed `at` leaves the view usable.
    const auto view = BlobView::make(BlobLayout::parse("uint-1"), ValueBlob::make(Blob{1, 0, 0, 0, 2, 0, 0, 0}));
    expectError(caught([&] { view->at(2); }), "Korvid.BlobView", "ContainerErrors", -2,
                "Index 2 is out of range [at].");
    // Multiplied by the element size of 4, this index wraps to 2^64 - 4, and the end of such an
    // element would wrap to 0. Comparing the index with the count avoids that arithmetic.
    expectError(caught([&] { view->at(std::numeric_limits<uint64_t>::max()); }), "Korvid.BlobView", "ContainerErrors",
                -2, "Index 18446744073709551615 is out of range [at].");
    EXPECT_TRUE(view->at(1)->equal(ValueUInt32::make(2)));
}

TEST(BlobView, LayoutWithoutComponentsHoldsOnlyTheEmptyBlob) {
    // Only the unchecked constructor makes such a layout; its element size is 0.
    const BlobLayout none(DataType::Float, 0);
    // An element size of 0 rules out a plain division or remainder, which would be undefined. The
    // empty blob gives a count of 0, and a blob with bytes is refused.
    const auto view = BlobView::make(none, ValueBlob::Empty());
    EXPECT_EQ(view->count(), 0u);
    expectError(caught([&] { view->at(0); }), "Korvid.BlobView", "ContainerErrors", -2,
                "Index 0 is out of range [at].");
    expectError(caught([&] { BlobView::make(none, ValueBlob::make(Blob(4))); }), "Korvid.BlobView", "BlobLayoutErrors",
                0, "the size of the blob 4 is not a multiple of the size of an element 0.");
}

} // namespace KORVID_UNITY_ID
