// Reads whose size no stored blob has are refused before a buffer is taken.
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_Database.h"
#include "Korvid_Databasing.h"
#include "Korvid_Error.h"
#include "Korvid_SQLiteTableBlob.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace KORVID_UNITY_ID {

using KorvidTest::caught;

using namespace Korvid;

namespace {

// Resident bytes of this process.
uint64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

TEST(StorageReadSize, HostileSizesAreRefusedBeforeMemoryIsTaken) {
    KorvidTest::TempFolder folder;
    const BlobLayout layout(BlobLayout::DataType::UChar, 1);
    const Blob bytes(100, 7);
    const auto flat = Database::create(folder / "flat.db", "");
    flat->beginTransaction(TransactionMode::Immediate);
    const BlobId id = flat->createBlob(layout, bytes);
    flat->commit();
    const auto commits = CommitDatabase::create(folder / "commits.db", "");
    commits->createBlob(layout, bytes);
    const BlobId emptyId = commits->createBlob(layout, Blob());
    const BlobId missingId(layout, Blob(3, 1));
    // The reads into a buffer of their own, which the storage takes last.
    BlobStoring& flatStorage = *flat->databasing();
    BlobStoring& commitStorage = *commits->commitDatabasing();
    const int64_t flatRow = flat->blobInfo(id)->rowId();
    const int64_t commitRow = commits->blobInfo(id)->rowId();
    uint8_t buffer[8] = {};
    const struct {
        const char* name;
        std::function<void()> read;
        int64_t code;
        std::string message;
    } cases[] = {
        {"flat row of 2^33", [&] { flat->blobRead(flatRow, uint64_t(1) << 33); }, 20,
         "the blob at rowid " + std::to_string(flatRow) + " exceeded 2GB"},
        {"flat row of 2^36", [&] { flat->blobRead(flatRow, uint64_t(1) << 36); }, 20, "the blob at rowid "},
        {"flat row of 2^64 - 1", [&] { flat->blobRead(flatRow, ~uint64_t(0)); }, 20, "the blob at rowid "},
        {"commit row of 2^36", [&] { commits->blobRead(commitRow, uint64_t(1) << 36); }, 20, "the blob at rowid "},
        {"flat range of 2^33", [&] { flat->readBlob(id, buffer, uint64_t(1) << 33, 0); }, 31,
         "invalid size 8589934592 at offset 0 (offset + size) > 100)for blob " + id.encoded() + " [read]."},
        {"commit range of 2^36", [&] { commits->readBlob(id, buffer, uint64_t(1) << 36, 0); }, 31,
         "invalid size 68719476736 at offset 0"},
        {"range past the end", [&] { flat->readBlob(id, buffer, 1, ~uint64_t(0) >> 1); }, 31, "invalid offset "},
        {"checked range of 2^36", [&] { SQLiteTableBlob::checkReadRange(id, uint64_t(1) << 36, 0, 100); }, 31,
         "invalid size 68719476736 at offset 0 (offset + size) > 100)for blob " + id.encoded() + " [read]."},
        {"checked range at the end", [&] { SQLiteTableBlob::checkReadRange(id, 1, 100, 100); }, 31,
         "invalid offset 100 for blob " + id.encoded() + " [read]."},
        {"checked range of an empty blob", [&] { SQLiteTableBlob::checkReadRange(id, 1, 0, 0); }, 31,
         "invalid size 1 at offset 0"},
        {"flat bytes of 2^36", [&] { flatStorage.readBlobBytes(id, uint64_t(1) << 36, 0); }, 31,
         "invalid size 68719476736 at offset 0 (offset + size) > 100)for blob " + id.encoded() + " [read]."},
        {"commit bytes of 2^62", [&] { commitStorage.readBlobBytes(id, uint64_t(1) << 62, 50); }, 31,
         "invalid size 4611686018427387904 at offset 50"},
        {"bytes past the end", [&] { commitStorage.readBlobBytes(id, 1, 100); }, 31,
         "invalid offset 100 for blob " + id.encoded() + " [read]."},
        {"bytes of an empty blob", [&] { commitStorage.readBlobBytes(emptyId, uint64_t(1) << 36, 0); }, 31,
         "invalid size 68719476736 at offset 0 (offset + size) > 0)for blob " + emptyId.encoded() + " [read]."},
        {"bytes of a missing blob", [&] { flatStorage.readBlobBytes(missingId, uint64_t(1) << 36, 0); }, 31,
         "invalid offset 0 for blob " + missingId.encoded() + " [read]."},
        {"bytes above a signed size", [&] { commitStorage.readBlobBytes(id, ~uint64_t(0), 0); }, 40,
         "18446744073709551615 is greater than 9223372036854775807 for int64 for size [read]."},
        {"checked range above a signed size", [&] { SQLiteTableBlob::checkReadRange(id, ~uint64_t(0), 0, 100); }, 40,
         "18446744073709551615 is greater than 9223372036854775807 for int64"},
    };
    const uint64_t before = residentBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Error e = caught(c.read);
        EXPECT_EQ(e.domain(), "SQLiteTableBlobErrors");
        EXPECT_EQ(e.code(), c.code) << e.message();
        EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
    }
    EXPECT_LT(residentBytes(), before + (uint64_t(100) << 20));
    // The buffer was never written, and a range that fits reads.
    EXPECT_EQ(Blob(buffer, buffer + 8), Blob(8, 0));
    SQLiteTableBlob::checkReadRange(id, 100, 0, 100);
    SQLiteTableBlob::checkReadRange(id, 0, 0, 0);
    EXPECT_EQ(flat->blobRead(flatRow, 100), bytes);
    EXPECT_EQ(commits->blobRead(commitRow, 100), bytes);
    EXPECT_EQ(flatStorage.readBlobBytes(id, 3, 97), Blob(3, 7));
    EXPECT_EQ(commitStorage.readBlobBytes(id, 0, 99), Blob());
    EXPECT_EQ(commitStorage.readBlobBytes(emptyId, 0, 0), Blob());
}

} // namespace KORVID_UNITY_ID
