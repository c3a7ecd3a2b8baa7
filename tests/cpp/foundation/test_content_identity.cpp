#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using DataType = BlobLayout::DataType;

namespace {

Blob bytes(const std::string& text) { return Blob(text.begin(), text.end()); }

} // namespace

TEST(ContentIdentity, BlobIdCoversLayoutAndBytes) {
    // Expected: SHA-1 of int64 LE data type, uint64 LE components, then the bytes.
    struct Case {
        BlobLayout layout;
        std::string blob;
        const char* id;
    };
    const std::vector<Case> cases = {
        {BlobLayout(DataType::UChar, 1), "abc", "2651856eea04db7d4823d1914b1ad78618d13417"},
        {BlobLayout(DataType::UChar, 1), "", "031ee8071545c35ffdc0aa20da07ce2e36ce543f"},
        {BlobLayout(DataType::UChar, 2), "abc", "3696ce2bb429ceefca7a80e1d682664d34df40b5"},
        {BlobLayout(DataType::Char, 1), "abc", "669e822ee634f1293288fb950f7e03b1b977c41c"},
        {BlobLayout(DataType::Float, 3), "abc", "f2a03f67c4689ee5121eb283a89443f8a8377c80"},
        // The data type is widened with its sign: -1 gives eight 0xff bytes.
        {BlobLayout(static_cast<DataType>(-1), 255), "abc", "460a1afe246779e7bf22e1a822029997ab7d3576"},
    };
    for (const auto& c : cases) {
        const BlobId id(c.layout, bytes(c.blob));
        EXPECT_EQ(id.encoded(), c.id) << c.blob;
        EXPECT_TRUE(id.isValid());
        // The cached hash is that of the 20 bytes.
        EXPECT_EQ(id.hash(), BlobId(id.bytes()).hash());
        EXPECT_EQ(id, BlobId::parse(c.id));
    }
}

TEST(ContentIdentity, CommitIdIsTheDigestOfTheData) {
    const CommitId empty{Blob()};
    EXPECT_EQ(empty.encoded(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_TRUE(empty.isValid());
    const CommitId abc(bytes("abc"));
    EXPECT_EQ(abc.encoded(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(abc.hash(), CommitId(abc.bytes()).hash());
    EXPECT_EQ(abc, CommitId(bytes("abc")));
    EXPECT_NE(abc, CommitId(bytes("abd")));
    // The default and the raw-bytes constructors are still there.
    EXPECT_EQ(CommitId(), CommitId::Invalid());
    EXPECT_EQ(BlobId(), BlobId::Invalid());
}

} // namespace KORVID_UNITY_ID
