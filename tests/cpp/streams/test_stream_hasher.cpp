/*
 * Feeds values through a StreamHasher into a recorder that stands in for a real hash, then checks
 * which bytes arrive and how they are cut into updates. One table holds each write with its
 * expected bytes for both swap settings. The first test runs every entry alone with a fresh
 * recorder, and the second runs the whole table through one hasher and one encoder and compares
 * the two results. The last test checks that bytes already in the hash stay in front and that no
 * reset is issued.
 */
#include "Korvid_StreamHasher.h"
#include "Korvid_StreamRawEncoder.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Captures what a hasher feeds: the bytes, the size of each update, resets.
class RecordingHashing : public Hashing {
public:
    Blob bytes;
    std::vector<uint64_t> updates;
    int resets = 0;

    // Appends, so the bytes of all updates form one run while the sizes keep the cuts between
    // them. Two updates of 2 bytes and one of 4 give the same bytes but different sizes.
    void update(const uint8_t* data, uint64_t length) override {
        bytes.insert(bytes.end(), data, data + length);
        updates.push_back(length);
    }
    // Only counts: the recorded bytes stay, so a reset shows up in the counter and not as missing
    // data.
    void reset() override { ++resets; }
    std::string name() const override { return "Recording"; }
    uint64_t digestSize() const override { return 0; }
    uint64_t blockSize() const override { return 0; }
    std::vector<uint8_t> digest() const override { return bytes; }
    std::string hexDigest() const override { return std::string(bytes.begin(), bytes.end()); }
};

// One write with its expected result. The write runs more than once, against different streams, so
// it must not depend on state left by an earlier run.
struct FeedCase {
    const char* name;
    std::function<void(StreamWriting&)> write;
    Blob littleEndian;             // fed without swapping
    Blob swapped;                  // fed with the swap flag set
    std::vector<uint64_t> updates; // update sizes, the same either way
};

// The table's lambdas capture nothing and run after feedCases() has returned, so the arrays they
// write live at namespace scope.
const uint16_t kUInt16s[] = {1, 2};
const double kDoubles[] = {1.0};
const int8_t kInt8s[] = {-1, 2, -3};

// The table is built on the first call and shared by the tests. Swapping reverses numbers and the
// 8-byte counts, while ids, UUIDs and string or blob content keep their order: "abc" starts with
// 3, 0, 0... or with ...0, 0, 3, and 'a', 'b', 'c' follow either way.
const std::vector<FeedCase>& feedCases() {
    static const std::vector<FeedCase> cases = {
        {"bool", [](StreamWriting& w) { w.writeBool(true); }, {1}, {1}, {1}},
        {"int8", [](StreamWriting& w) { w.writeInt8(-2); }, {0xfe}, {0xfe}, {1}},
        {"uint16", [](StreamWriting& w) { w.writeUInt16(0x0102); }, {0x02, 0x01}, {0x01, 0x02}, {2}},
        {"int32",
         [](StreamWriting& w) { w.writeInt32(-2); },
         {0xfe, 0xff, 0xff, 0xff},
         {0xff, 0xff, 0xff, 0xfe},
         {4}},
        {"uint64",
         [](StreamWriting& w) { w.writeUInt64(0x0102030405060708); },
         {8, 7, 6, 5, 4, 3, 2, 1},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {8}},
        {"float", [](StreamWriting& w) { w.writeFloat(1.0f); }, {0, 0, 0x80, 0x3f}, {0x3f, 0x80, 0, 0}, {4}},
        {"double",
         [](StreamWriting& w) { w.writeDouble(1.0); },
         {0, 0, 0, 0, 0, 0, 0xf0, 0x3f},
         {0x3f, 0xf0, 0, 0, 0, 0, 0, 0},
         {8}},
        {"blob id, never reordered",
         [](StreamWriting& w) { w.writeBlobId(sampleBlobId()); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {20}},
        {"commit id",
         [](StreamWriting& w) { w.writeCommitId(CommitId(sampleBlobId().bytes())); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {20}},
        {"uuid",
         [](StreamWriting& w) { w.writeUUId(UUId::parse("00112233-4455-6677-8899-aabbccddeeff")); },
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff},
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff},
         {16}},
        {"string: count then content",
         [](StreamWriting& w) { w.writeString("abc"); },
         {3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'},
         {0, 0, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c'},
         {8, 3}},
        {"empty string: the count alone",
         [](StreamWriting& w) { w.writeString(""); },
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {8}},
        {"blob",
         [](StreamWriting& w) { w.writeBlob(Blob{0xca, 0xfe}); },
         {2, 0, 0, 0, 0, 0, 0, 0, 0xca, 0xfe},
         {0, 0, 0, 0, 0, 0, 0, 2, 0xca, 0xfe},
         {8, 2}},
        {"empty blob",
         [](StreamWriting& w) { w.writeBlob(Blob{}); },
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {8}},
        {"uint16s: one update per element, no count",
         [](StreamWriting& w) { w.writeUInt16s(kUInt16s, 2); },
         {1, 0, 2, 0},
         {0, 1, 0, 2},
         {2, 2}},
        {"int8s", [](StreamWriting& w) { w.writeInt8s(kInt8s, 3); }, {0xff, 2, 0xfd}, {0xff, 2, 0xfd}, {1, 1, 1}},
        {"doubles",
         [](StreamWriting& w) { w.writeDoubles(kDoubles, 1); },
         {0, 0, 0, 0, 0, 0, 0xf0, 0x3f},
         {0x3f, 0xf0, 0, 0, 0, 0, 0, 0},
         {8}},
        {"array of 0", [](StreamWriting& w) { w.writeDoubles(kDoubles, 0); }, {}, {}, {}},
    };
    return cases;
}

} // namespace

TEST(StreamHasher, FeedsTheBinaryLayout) {
    for (const auto& c : feedCases()) {
        for (bool swap : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swap ? ", swapped" : ""));
            // A fresh recorder for each run, because bytes and updates accumulate and would
            // otherwise carry over into the next comparison.
            auto hashing = std::make_shared<RecordingHashing>();
            StreamHasher hasher(hashing, swap);
            c.write(hasher);
            EXPECT_EQ(hashing->bytes, swap ? c.swapped : c.littleEndian);
            // Checked apart from the bytes, since equal bytes can be cut differently: "abc" must
            // arrive as an update of 8 for the count and one of 3 for the content.
            EXPECT_EQ(hashing->updates, c.updates);
        }
    }
}

// Hashing a value directly must give the same input as encoding it first and hashing the result.
// That holds for the host's own byte order, hence the assertion on little endian.
TEST(StreamHasher, SameBytesAsTheEncoderOnThisHost) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    auto hashing = std::make_shared<RecordingHashing>();
    auto hasher = StreamHasher::make(hashing);
    auto encoder = StreamRawEncoder::make();
    // Both streams take all entries in a row, so the comparison also covers values that follow one
    // another without padding.
    for (const auto& c : feedCases()) {
        c.write(*hasher);
        c.write(*encoder);
    }
    EXPECT_EQ(hashing->bytes, encoder->endEncoding());
}

TEST(StreamHasher, KeepsWhatWasFedAndNeverResets) {
    auto hashing = std::make_shared<RecordingHashing>();
    const uint8_t earlier = 0x42;
    // Fed to the hash before the hasher exists, so a reset or a replaced hash on construction
    // would be noticed.
    hashing->update(&earlier, 1);

    auto hasher = StreamHasher::make(hashing);
    EXPECT_EQ(hasher->codecName(), "StreamHasher");
    EXPECT_EQ(hasher->hashing(), hashing);
    hasher->writeUInt32(1);
    hasher->writeString("abc");

    EXPECT_EQ(hashing->resets, 0);
    // 1 earlier byte, 4 for the uint32, 8 for the count and 3 characters: 16 bytes in feeding
    // order.
    EXPECT_EQ(hashing->bytes, (Blob{0x42, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'}));
}

} // namespace KORVID_UNITY_ID
