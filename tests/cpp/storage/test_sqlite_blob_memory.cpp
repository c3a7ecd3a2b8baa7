// What storing, freezing, copying and closing a big blob holds: the blob's
// bytes go through bounded pieces, never the whole blob in memory at once.
#include "Korvid_BlobCopier.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStream.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseCopier.h"
#include "Korvid_Databasing.h"

#include "Korvid_TestTempFolder.h"
#include "remote/support/Korvid_TestResident.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::TempFolder;

namespace {

constexpr uint64_t kMebibyte = uint64_t(1) << 20;
// Big enough that a copy of the blob, or the map's pages of it, stand out
// above the bound, and above the sizes that are read through the map or
// received whole; small enough for the suite.
constexpr uint64_t kBlobSize = 320 * kMebibyte;
constexpr uint64_t kPiece = 16 * kMebibyte;
// The most a case may hold beyond the buffers it was handed: the pieces a
// move holds, the library's pages, the allocator's slack; a fifth of the
// blob, where a whole copy of it would be all of it.
constexpr int64_t kBound = static_cast<int64_t>(kBlobSize / 5);

[[maybe_unused]] Blob patterned(uint64_t size) {
    Blob bytes(size);
    for (uint64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 16));
    return bytes;
}

const BlobLayout kLayout(BlobLayout::DataType::UChar, 1);

// The blob under the id holds the bytes, read back a piece at a time (the
// sanitized build skips the test that uses these).
[[maybe_unused]] void expectStored(BlobStoring& storage, const BlobId& id, const Blob& bytes) {
    const auto info = storage.blobInfo(id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size(), bytes.size());
    Blob piece(kPiece);
    for (uint64_t offset = 0; offset < bytes.size(); offset += kPiece) {
        storage.readBlob(id, piece.data(), kPiece, offset);
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset)))
            << "at " << offset;
    }
}

} // namespace

TEST(SQLiteBlobMemory, ABigBlobIsStoredFrozenCopiedAndClosedInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
#else
    const Blob bytes = patterned(kBlobSize);
    const BlobId id(kLayout, bytes);
    TempFolder folder;
    // A flat file holding the blob, the source of the copies.
    {
        const auto source = Database::create(folder / "source.db", "");
        source->beginTransaction(TransactionMode::Immediate);
        const auto stream = source->blobStreamCreate(kLayout, kBlobSize);
        source->blobStreamAppend(stream, bytes.data(), kBlobSize);
        ASSERT_EQ(source->blobStreamClose(stream), id);
        source->commit();
        source->close();
    }
    struct Case {
        std::string name;
        // Runs the case on a new file, whose storage it answers.
        std::function<void(const std::filesystem::path&)> run;
        std::function<std::shared_ptr<BlobStoring>(const std::filesystem::path&)> reopen;
        // What the case holds by design beyond the bound.
        int64_t owned = 0;
    };
    const auto flat = [](const std::filesystem::path& path) -> std::shared_ptr<BlobStoring> {
        return Database::open(path, true)->databasing();
    };
    const auto commits = [](const std::filesystem::path& path) -> std::shared_ptr<BlobStoring> {
        return CommitDatabaseSQLite::open(path, true);
    };
    const Case cases[] = {
        {"a stream of one append of the whole buffer",
         [&](const std::filesystem::path& path) {
             const auto database = Database::create(path, "");
             database->beginTransaction(TransactionMode::Immediate);
             const auto stream = database->blobStreamCreate(kLayout, kBlobSize);
             database->blobStreamAppend(stream, bytes.data(), kBlobSize);
             EXPECT_EQ(database->blobStreamClose(stream), id);
             database->commit();
         },
         flat},
        {"a stream of pieces, outside a transaction",
         [&](const std::filesystem::path& path) {
             const auto database = CommitDatabaseSQLite::create(path, "");
             const UUId stream = database->blobStreamCreate(kLayout, kBlobSize);
             for (uint64_t offset = 0; offset < kBlobSize; offset += kPiece)
                 database->blobStreamWrite(stream, bytes.data() + offset, kPiece, offset);
             database->blobStreamClose(stream, id);
         },
         commits},
        {"a reservation written in pieces and frozen",
         [&](const std::filesystem::path& path) {
             const auto database = Database::create(path, "");
             database->beginTransaction(TransactionMode::Immediate);
             const auto storage = database->databasing();
             ASSERT_TRUE(storage->createZeroBlob(id, kLayout, kBlobSize));
             for (uint64_t offset = 0; offset < kBlobSize; offset += kPiece)
                 storage->writeBlob(id, bytes.data() + offset, kPiece, offset);
             ASSERT_TRUE(storage->freezeBlob(id));
             database->commit();
         },
         flat},
        {"the copy of a database",
         [&](const std::filesystem::path& path) {
             const auto target = Database::create(path, "");
             DatabaseCopier::make()->copy(Database::open(folder / "source.db", true), target, nullptr);
         },
         // The copier's one buffer.
         flat, static_cast<int64_t>(DatabaseCopier::pieceSize)},
        {"the checked copy of the synchronizer, file to file",
         [&](const std::filesystem::path& path) {
             const auto source = Database::open(folder / "source.db", true)->databasing();
             const auto target = CommitDatabaseSQLite::create(path, "");
             EXPECT_EQ(BlobCopier::copyOneChecked(*source, *source->blobInfo(id), *target, BlobCopier::pieceSize, {}),
                       BlobCopier::Outcome::Copied);
         },
         // Its buffer, and the piece of its file aside mapped for the writer.
         commits, static_cast<int64_t>(2 * BlobCopier::pieceSize)},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / ("target" + std::to_string(number++) + ".db");
        KorvidTest::returnFreedMemory();
        const int64_t grown = KorvidTest::peakGrowth([&] { c.run(path); });
        EXPECT_LT(grown, kBound + c.owned) << "held " << grown / int64_t(kMebibyte) << " MiB for a blob of "
                                 << kBlobSize / kMebibyte << " MiB";
        expectStored(*c.reopen(path), id, bytes);
        std::filesystem::remove(path);
    }
#endif
}

} // namespace KORVID_UNITY_ID
