/*
 * Holds the CRC-32, MD5, SHA-1, SHA-256 and SHA-3 hashers to one contract, driven by a table of
 * known digests. A row pairs a factory for a streaming object with the matching one-shot function,
 * so the shared tests can compare the two on the same bytes. Those tests cover the digest of
 * nothing, splits of the input, reads in mid-stream and reset. The tests after them take what is
 * particular to one algorithm: the byte order of the CRC and the widths of SHA-3.
 */
#include "Korvid_Error.h"
#include "Korvid_HashCRC32.h"
#include "Korvid_HashMD5.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_HashSHA256.h"
#include "Korvid_HashSHA3.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The two callables are independent routes to one digest: make yields a fresh object to feed in
// pieces, hash takes the whole input at once. A new algorithm joins the shared tests by gaining a
// row.
struct Row {
    std::function<std::shared_ptr<Hashing>()> make;
    std::function<std::string(const uint8_t*, uint64_t)> hash;
    std::string name;
    // In bytes, so the hex form is twice as long: 4 for CRC-32 gives eight characters.
    uint64_t digestSize;
    // In bytes. For SHA-3 it is 200 minus twice the digest size, so 224 bits gives 200 - 2 * 28 =
    // 144. The tests derive message lengths and split points from it; CRC-32 reports 1, which they
    // have to allow for.
    uint64_t blockSize;
    std::string empty;
    std::string abc;
};

// Binds the width so that the three-argument SHA-3 function fits the two-argument hash column. The
// width is captured by value because the closure outlives this call.
std::function<std::string(const uint8_t*, uint64_t)> sha3Hash(uint16_t bits) {
    return [bits](const uint8_t* data, uint64_t length) { return HashSHA3::hash(data, length, bits); };
}

const std::vector<Row>& rows() {
    // Built on the first call and then shared, so the tests must treat the rows as read-only.
    static const std::vector<Row> table = {
        {[] { return HashCRC32::make(); }, HashCRC32::hash, "crc32", 4, 1, "00000000", "352441c2"},
        {[] { return HashMD5::make(); }, HashMD5::hash, "md5", 16, 64, "d41d8cd98f00b204e9800998ecf8427e",
         "900150983cd24fb0d6963f7d28e17f72"},
        {[] { return HashSHA1::make(); }, HashSHA1::hash, "sha1", 20, 64, "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {[] { return HashSHA256::make(); }, HashSHA256::hash, "sha256", 32, 64,
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {[] { return HashSHA3::make(224); }, sha3Hash(224), "sha3_224", 28, 144,
         "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7",
         "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
        {[] { return HashSHA3::make(256); }, sha3Hash(256), "sha3_256", 32, 136,
         "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a",
         "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
        {[] { return HashSHA3::make(384); }, sha3Hash(384), "sha3_384", 48, 104,
         "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e058d5f004",
         "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25"},
        {[] { return HashSHA3::make(512); }, sha3Hash(512), "sha3_512", 64, 72,
         "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a6"
         "15b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e301758586281dcd26",
         "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e"
         "10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0"},
    };
    return table;
}

// Equal to the abc column of the sha3_256 row; the odd-width test expects it for widths that are
// not 256.
const std::string kSha3_256Abc = "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532";

} // namespace

TEST(Hashing, NamesSizesAndTheDigestOfNothing) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Hashing> h = row.make();
        EXPECT_EQ(h->name(), row.name);
        EXPECT_EQ(h->digestSize(), row.digestSize);
        EXPECT_EQ(h->blockSize(), row.blockSize);
        // Read before any update, so this is the digest of zero bytes. The calls to digest() that
        // follow must still see the same state.
        EXPECT_EQ(h->hexDigest(), row.empty);
        std::vector<uint8_t> bytes = h->digest();
        EXPECT_EQ(bytes.size(), row.digestSize);
        EXPECT_EQ(hexOf(bytes), row.empty);
    }
}

TEST(Hashing, OneShotHashAgreesWithAnObjectFedOnce) {
    const std::string abc = "abc";
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Hashing> h = row.make();
        h->update(bytesOf(abc), abc.size());
        EXPECT_EQ(h->hexDigest(), row.abc);
        EXPECT_EQ(hexOf(h->digest()), row.abc);
        EXPECT_EQ(row.hash(bytesOf(abc), abc.size()), row.abc);
        // A null pointer is accepted together with length 0 and gives the same digest as an object
        // that was fed nothing.
        EXPECT_EQ(row.hash(nullptr, 0), row.empty);
    }
}

TEST(Hashing, FeedingSplitAnywhereAcrossBlocksGivesTheSameDigest) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // Two and a half blocks (CRC-32 slices eight bytes at a time).
        const std::string message = pattern(row.blockSize == 1 ? 21 : 2 * row.blockSize + row.blockSize / 2);
        const uint8_t* m = bytesOf(message);
        const std::string whole = row.hash(m, message.size());
        // Both ends are included: k = 0 puts an empty piece first and k = size puts one last. With
        // 64-byte blocks the message has 160 bytes, which makes 161 splits.
        for (std::size_t k = 0; k <= message.size(); ++k) {
            std::shared_ptr<Hashing> h = row.make();
            h->update(m, k);
            // An empty update between the two pieces must not disturb a partly filled block.
            h->update(m + k, 0);
            h->update(m + k, message.size() - k);
            ASSERT_EQ(h->hexDigest(), whole) << "split at " << k;
        }
    }
}

TEST(Hashing, ReadingTheDigestMidStreamLeavesNoTrace) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // Three blocks and five bytes, so the stream ends inside a block: 197 bytes for a block of
        // 64, 8 for CRC-32.
        const std::string message = pattern(3 * row.blockSize + 5);
        const uint8_t* m = bytesOf(message);
        // Reads around the first block boundary, where padding may or may not need a further
        // block. The list must deduce a single element type, hence the spelled-out std::size_t.
        // For CRC-32 the points are 0, 1, 0, 1, 2 and 8, so some repeat.
        for (std::size_t k : {std::size_t{0}, std::size_t{1}, row.blockSize - 1, row.blockSize, row.blockSize + 1,
                              message.size()}) {
            std::shared_ptr<Hashing> h = row.make();
            h->update(m, k);
            EXPECT_EQ(hexOf(h->digest()), row.hash(m, k)) << "read at " << k;
            EXPECT_EQ(h->hexDigest(), row.hash(m, k)) << "read at " << k;
            // Feeding goes on after two reads. Had finalizing altered the running state, the last
            // comparison would differ from the one-shot digest of the whole message.
            h->update(m + k, message.size() - k);
            EXPECT_EQ(h->hexDigest(), row.hash(m, message.size())) << "read at " << k;
        }
    }
}

TEST(Hashing, ResetForgetsEverythingFed) {
    const std::string abc = "abc";
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Hashing> h = row.make();
        h->update(bytesOf(abc), abc.size());
        h->reset();
        EXPECT_EQ(h->hexDigest(), row.empty);
        EXPECT_EQ(h->name(), row.name);
        // The same object is fed again, to show that reset leaves it usable and not merely empty.
        h->update(bytesOf(abc), abc.size());
        EXPECT_EQ(h->hexDigest(), row.abc);
    }
}

TEST(HashCRC32, DigestBytesSpellTheCrcMostSignificantFirst) {
    auto h = HashCRC32::make();
    const std::string check = "123456789";
    h->update(bytesOf(check), check.size());
    // 123456789 is the customary CRC check input, with the value 0xcbf43926. The vector fixes the
    // order of the bytes, which the hex text alone would not do.
    EXPECT_EQ(h->digest(), (std::vector<uint8_t>{0xcb, 0xf4, 0x39, 0x26}));
    EXPECT_EQ(h->hexDigest(), "cbf43926");
    // Leading zeros are kept in both forms.
    auto small = HashCRC32::make();
    const std::string text = "x831";
    small->update(bytesOf(text), text.size());
    EXPECT_EQ(small->hexDigest(), "0002864d");
    EXPECT_EQ(small->digest(), (std::vector<uint8_t>{0x00, 0x02, 0x86, 0x4d}));
}

TEST(HashSHA3, MakeAndOneShotAgreeForEveryWidth) {
    const std::string message = pattern(300);
    for (uint16_t bits : {224, 256, 384, 512}) {
        auto h = HashSHA3::make(bits);
        h->update(bytesOf(message), message.size());
        EXPECT_EQ(h->hexDigest(), HashSHA3::hash(bytesOf(message), message.size(), bits)) << bits;
        // One hex character carries four bits, so 224 bits give 56 characters and 512 give 128.
        EXPECT_EQ(h->hexDigest().size(), bits / 4u);
    }
}

TEST(HashSHA3, AnOddWidthKeepsItsSizeButComputesSha3_256AndFailsItsChecks) {
    const std::string abc = "abc";
    auto h = HashSHA3::make(100);
    h->update(bytesOf(abc), abc.size());
    // 100 / 8 is 12 in integer division; the size follows the requested width although the digest
    // computed is the 256-bit one.
    EXPECT_EQ(h->digestSize(), 12u);
    EXPECT_EQ(h->hexDigest(), kSha3_256Abc);
    EXPECT_EQ(HashSHA3::hash(bytesOf(abc), abc.size(), 100), kSha3_256Abc);
    EXPECT_EQ(HashSHA3::hash(bytesOf(abc), abc.size(), 0), kSha3_256Abc);

    struct Check {
        const char* operation;
        std::function<void()> call;
        std::string expression;
    };
    // The digest check fails because the hex text has 64 characters while 100 / 4 is 25. name and
    // blockSize have no answer for this width and fail unconditionally.
    const Check checks[] = {
        {"name", [&] { h->name(); }, "false"},
        {"blockSize", [&] { h->blockSize(); }, "false"},
        {"digest", [&] { h->digest(); }, "hex.size() == static_cast<std::size_t>(_bits / 4)"},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.operation);
        const Error e = caught(check.call);
        EXPECT_EQ(e.component(), "Korvid.HashSHA3");
        EXPECT_EQ(e.domain(), "GeneralErrors");
        EXPECT_EQ(e.code(), 2);
        const std::string tail = ": failed assertion " + check.expression;
        // Must stop the test here: with a shorter message the unsigned subtraction below would
        // wrap and substr would throw.
        ASSERT_GE(e.message().size(), tail.size());
        // Only the end is compared in full, since the text before it carries a source position
        // that moves with edits.
        EXPECT_EQ(e.message().substr(e.message().size() - tail.size()), tail);
        EXPECT_NE(e.message().find("Korvid_HashSHA3.cpp:"), std::string::npos) << e.message();
    }
}

} // namespace KORVID_UNITY_ID
