/*
 * Follows a blob stream from creation to its final id. A stream is made with a layout and an
 * announced size, takes chunks through write, and yields its blob id once close has succeeded. The
 * tests compare that id with the one computed from the whole buffer at once. Calls out of order
 * are checked by error code: 0 for a write after close, 1 for asking the id before close, 2 for
 * closing while bytes are missing.
 */
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStream.h"
#include "Korvid_Error.h"
#include "Korvid_UUId.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using DataType = BlobLayout::DataType;

namespace {

// Passes when the action throws an Error whose four fields match. If nothing is thrown, a failure
// is recorded with the awaited message; an exception of another type is not caught here.
void expectStreamError(const std::function<void()>& action, int64_t code, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "expected an Error: " << message;
    } catch (const Error& e) {
        EXPECT_EQ(e.component(), "Korvid.BlobStream");
        EXPECT_EQ(e.domain(), "BlobStreamErrors");
        EXPECT_EQ(e.code(), code);
        EXPECT_EQ(e.message(), message);
    }
}

// Byte i is (i * 7 + 3) mod 256, giving 3, 10, 17 and so on. The pattern repeats after 256 bytes,
// so lost or misplaced chunks change the content.
Blob counting(std::size_t n) {
    Blob blob(n);
    for (std::size_t i = 0; i < n; ++i)
        blob[i] = static_cast<uint8_t>(i * 7 + 3);
    return blob;
}

} // namespace

TEST(BlobStream, StartsOpenWithEverythingExpected) {
    const UUId streamId = UUId::create();
    const BlobLayout layout(DataType::Float, 3);
    const auto stream = BlobStream::make(streamId, layout, 24);
    EXPECT_EQ(stream->streamId(), streamId);
    EXPECT_EQ(stream->blobLayout(), layout);
    EXPECT_EQ(stream->size(), 24u);
    EXPECT_EQ(stream->remaining(), 24u);
    EXPECT_EQ(stream->offset(), 0u);
    EXPECT_FALSE(stream->isClosed());
}

TEST(BlobStream, ChunksGiveTheIdOfTheWholeBlob) {
    const Blob blob = counting(1000);
    // Chunk sizes crossing the 64-byte digest blocks in different places.
    const std::vector<std::vector<std::size_t>> splits = {
        {1000}, {1, 999}, {63, 1, 64, 872}, {500, 0, 500}, {3, 5, 7, 11, 13, 17, 19, 925},
    };
    for (const BlobLayout layout : {BlobLayout(), BlobLayout(DataType::Char, 1), BlobLayout(DataType::Double, 5)}) {
        const BlobId whole(layout, blob);
        // Each split adds up to 1000, or close would be refused. 63 then 1 fills the first digest
        // block exactly, and the zero in 500, 0, 500 checks that an empty chunk changes nothing.
        for (const auto& split : splits) {
            const auto stream = BlobStream::make(UUId::create(), layout, blob.size());
            std::size_t at = 0;
            for (std::size_t length : split) {
                stream->write(blob.data() + at, length);
                at += length;
                EXPECT_EQ(stream->offset(), at);
                EXPECT_EQ(stream->remaining(), blob.size() - at);
            }
            stream->close();
            EXPECT_TRUE(stream->isClosed());
            EXPECT_EQ(stream->blobId(), whole) << layout.representation() << " in " << split.size() << " chunks";
        }
    }
    // The layout is part of the identity.
    EXPECT_NE(BlobId(BlobLayout(), blob), BlobId(BlobLayout(DataType::Char, 1), blob));
}

TEST(BlobStream, EmptyStreamClosesAtOnce) {
    const BlobLayout layout(DataType::Short, 2);
    // With an announced size of 0 nothing is missing, so close needs no write before it.
    const auto stream = BlobStream::make(UUId::create(), layout, 0);
    stream->close();
    EXPECT_EQ(stream->blobId(), BlobId(layout, Blob()));
    EXPECT_TRUE(stream->blobId().isValid());
}

TEST(BlobStream, CloseRefusedWhileBytesAreMissing) {
    const Blob blob = counting(10);
    const auto stream = BlobStream::make(UUId::create(), BlobLayout(), 10);
    stream->write(blob.data(), 3);
    stream->write(blob.data() + 3, 5);
    EXPECT_EQ(stream->offset(), 8u);
    EXPECT_EQ(stream->remaining(), 2u);
    // 3 + 5 = 8 of 10 bytes are written, hence the 2 in the message.
    expectStreamError([&] { stream->close(); }, 2,
                      "missing 2 bytes to close the stream for the expected size of 10 bytes.");
    expectStreamError([&] { stream->blobId(); }, 1, "the blob stream is not closed.");
    // Still open and writable.
    EXPECT_FALSE(stream->isClosed());
    stream->write(blob.data() + 8, 2);
    EXPECT_EQ(stream->remaining(), 0u);
    stream->close();
    EXPECT_EQ(stream->blobId(), BlobId(BlobLayout(), blob));
}

TEST(BlobStream, ClosedStreamRefusesWritesAndKeepsItsId) {
    const Blob blob = counting(5);
    const auto stream = BlobStream::make(UUId::create(), BlobLayout(), 5);
    expectStreamError([&] { stream->blobId(); }, 1, "the blob stream is not closed.");
    stream->write(blob.data(), 5);
    stream->close();
    const BlobId first = stream->blobId();
    EXPECT_EQ(stream->blobId(), first);
    expectStreamError([&] { stream->write(blob.data(), 1); }, 0, "the blob stream is closed.");
    // A refused write counts nothing and feeds nothing.
    EXPECT_EQ(stream->offset(), 5u);
    EXPECT_EQ(stream->remaining(), 0u);
    // Closing again is accepted and leaves the id as it was, while a write after close raises.
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(stream->blobId(), first);
}

TEST(BlobStream, OverfilledStreamNeverCloses) {
    // Callers never pass a chunk past the size; if one comes, the stream
    // must not close over bytes that are not the announced blob.
    const Blob blob = counting(6);
    const auto stream = BlobStream::make(UUId::create(), BlobLayout(), 4);
    stream->write(blob.data(), 6);
    EXPECT_EQ(stream->offset(), 6u);
    // Two bytes too many were written. The test asks just for a nonzero remainder, and below for
    // an Error of any code, so neither exact value is fixed here.
    EXPECT_NE(stream->remaining(), 0u);
    EXPECT_THROW(stream->close(), Error);
    EXPECT_FALSE(stream->isClosed());
}

} // namespace KORVID_UNITY_ID
