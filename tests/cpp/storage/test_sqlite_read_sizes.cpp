// Reads whose size no stored blob has are refused before a buffer is taken.
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_Database.h"
#include "Korvid_Databasing.h"
#include "Korvid_Error.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteTableBlob.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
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
    // Linux gives the fields of statm in pages, total size first and resident size second, so the
    // second is multiplied by the page size. Both variables start at zero, which is also the
    // result where the file cannot be opened.
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// The peak resident bytes of this process: VmHWM once it was reset to the
// resident bytes of now, or the maximum resident size where the system
// keeps no such line.
uint64_t peakBytes() {
    // The number after the six characters of "VmHWM:" is in kB. std::stoull skips the blanks
    // before it and stops at the unit, so "VmHWM:   2048 kB" gives 2048 * 1024 = 2097152 bytes.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    // On Linux ru_maxrss is in kB too, so both ways out of this function return bytes.
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

// Writing 5 to clear_refs makes Linux set the peak back to the present resident size. The
// temporary stream is flushed and closed at the end of the statement, so the reset has happened
// before the caller takes its first reading.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace

// A row whose size column says 2,147,483,600 while it holds 100 bytes: each
// by-id read of it, on either database, is refused with the storage's size
// error, and the read's peak memory stays far below what the column claims.
// Each read runs in a child process, whose peak is its own.
TEST(StorageReadSize, ALyingSizeColumnTakesNoMemory) {
    KorvidTest::TempFolder folder;
    const BlobLayout layout(BlobLayout::DataType::UChar, 1);
    const Blob bytes(100, 7);
    const auto flatPath = folder / "flat.db";
    const auto commitPath = folder / "commits.db";
    const auto chunkedPath = folder / "chunked.db";
    // One id serves both databases: it comes from the layout and the bytes, which are the same in
    // each. The row ids are kept apart, since the expected messages name the row of the database
    // that was read.
    BlobId id;
    int64_t flatRow = 0;
    int64_t commitRow = 0;
    {
        // Both databases are closed at the end of this block, before the flat file is copied and
        // before a plain connection edits the rows behind their backs.
        const auto flat = Database::create(flatPath, "");
        flat->beginTransaction(TransactionMode::Immediate);
        id = flat->createBlob(layout, bytes);
        flat->commit();
        flatRow = flat->blobInfo(id)->rowId();
        const auto commits = CommitDatabase::create(commitPath, "");
        commits->createBlob(layout, bytes);
        commitRow = commits->blobInfo(id)->rowId();
    }
    // The copy is taken while the row still says 100, so the WHERE size=100 of its own update
    // finds it.
    std::filesystem::copy_file(flatPath, chunkedPath);
    // The same lie as the size of a blob over rows, whose first row ends
    // where its bytes do.
    const char* lying = "UPDATE kr_blob SET size=2147483600 WHERE size=100";
    // With chunked=1 the read goes through the rows of the blob instead of one row. The 100 bytes
    // present are used up and nothing continues at offset 100, hence the different error expected
    // of this file.
    const char* lyingOverRows = "UPDATE kr_blob SET size=2147483600, chunked=1 WHERE size=100";
    for (const auto& [path, sql] :
         {std::pair{flatPath, lying}, std::pair{commitPath, lying}, std::pair{chunkedPath, lyingOverRows}}) {
        const auto connection = SQLite::make(path);
        connection->open(false);
        connection->exec(sql);
    }
    // This is 48 below 2^31, so the 2GB bound that the next test meets does not answer for it.
    // What has to refuse the read is the comparison with the bytes really held.
    const uint64_t lie = 2147483600;
    // Builds the whole report expected from the child: component, domain, code and message joined
    // by bars. The word in brackets tells which read refused, so a case that took another path
    // would not match.
    auto mismatch = [](int64_t row, const std::string& operation) {
        return "Korvid.SQLiteTableBlob |SQLiteErrors|40|Blob size mismatch for rowId " + std::to_string(row) +
               " required 2147483600, got 100 [" + operation + "].";
    };
    const struct {
        const char* name;
        // Each read opens its database itself, for reading, and runs inside the child. No SQLite
        // connection is carried across a fork, and the cost of opening counts towards the measured
        // peak.
        std::function<void()> read;
        std::string message;
    } cases[] = {
        {"flat range", [&] { Database::open(flatPath, true)->databasing()->readBlobBytes(id, lie, 0); },
         mismatch(flatRow, "read")},
        {"flat range at an offset",
         [&] { Database::open(flatPath, true)->databasing()->readBlobBytes(id, lie - 50, 50); },
         mismatch(flatRow, "read")},
        {"flat blob", [&] { Database::open(flatPath, true)->blob(id); }, mismatch(flatRow, "get")},
        {"commit range", [&] { CommitDatabase::open(commitPath, true)->commitDatabasing()->readBlobBytes(id, lie, 0); },
         mismatch(commitRow, "read")},
        {"commit blob", [&] { CommitDatabase::open(commitPath, true)->blob(id); }, mismatch(commitRow, "get")},
        {"commit blob datas", [&] { CommitDatabase::open(commitPath, true)->commitDatabasing()->blobDatas({id}); },
         mismatch(commitRow, "datas")},
        {"range over rows that end early",
         [&] { Database::open(chunkedPath, true)->databasing()->readBlobBytes(id, lie, 0); },
         "Korvid.SQLiteTableBlob |SQLiteTableBlobErrors|31|invalid offset 100 for blob " + id.encoded() + " [read]."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = KorvidTest::runInChild([&](std::string& report) {
            // The order matters: the peak is reset first and then read, so "before" is close to
            // what the child holds now, and a later rise comes from the read and not from memory
            // used earlier in the process.
            resetPeak();
            const uint64_t before = peakBytes();
            // Only a Korvid Error turns this into 0, so a read that returns normally leaves 1 and
            // the text "no error" for the parent to print.
            int code = 1;
            try {
                c.read();
                report = "no error";
            } catch (const Error& e) {
                report = e.component() + "|" + e.domain() + "|" + std::to_string(e.code()) + "|" + e.message();
                code = 0;
            }
            // The subtraction is unsigned. It does not wrap, because the peak does not fall unless
            // it is reset again.
            const uint64_t grown = peakBytes() - before;
            // The line break separates the error text from the growth. The parent splits at the
            // first one, so the error text itself has to stay on one line.
            report += "\n" + std::to_string(grown);
            return code;
        });
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 0) << outcome.report;
        const auto split = outcome.report.find('\n');
        ASSERT_NE(split, std::string::npos) << outcome.report;
        EXPECT_EQ(outcome.report.substr(0, split), c.message);
        // The bound is 100 MiB, 104857600 bytes, about a twentieth of the claimed size. It leaves
        // room for opening the database, while a filled buffer of the claimed size would go far
        // past it.
        EXPECT_LT(std::stoull(outcome.report.substr(split + 1)), uint64_t(100) << 20);
    }
}

// Here the rows tell the truth and the sizes asked for are wrong. The same limits are tried
// through reads by row id, reads into the caller's buffer, reads returning bytes, and the range
// check alone, which needs no database.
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
    // The id of three bytes that neither database stores, for the read of a blob that is not
    // there.
    const BlobId missingId(layout, Blob(3, 1));
    // The reads into a buffer of their own, which the storage takes last.
    BlobStoring& flatStorage = *flat->databasing();
    BlobStoring& commitStorage = *commits->commitDatabasing();
    const int64_t flatRow = flat->blobInfo(id)->rowId();
    const int64_t commitRow = commits->blobInfo(id)->rowId();
    // Eight bytes stand against requests of up to 2^36, so a refusal that came after copying had
    // begun would write past the end. The zeros let the test check afterwards that nothing was
    // written.
    uint8_t buffer[8] = {};
    const struct {
        const char* name;
        std::function<void()> read;
        // Code 20 is a row read above 2GB, 31 a range outside the blob, 40 a size above int64. For
        // 31 the offset is judged first: 1 byte at offset 100 of 100 is an invalid offset, while
        // 2^36 bytes at offset 0 are an invalid size. An empty blob accepts offset 0 and refuses
        // the size; a missing blob refuses offset 0 itself.
        int64_t code;
        // A part of the message, searched for anywhere in it, so some cases give just its
        // beginning.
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
    // Taken once, after the databases are open and the cases are built, so that the comparison
    // below covers the reads and not the setup.
    const uint64_t before = residentBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Error e = caught(c.read);
        EXPECT_EQ(e.domain(), "SQLiteTableBlobErrors");
        EXPECT_EQ(e.code(), c.code) << e.message();
        EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
    }
    // One allowance of 100 MiB covers the whole loop, not each case.
    EXPECT_LT(residentBytes(), before + (uint64_t(100) << 20));
    // The buffer was never written, and a range that fits reads.
    EXPECT_EQ(Blob(buffer, buffer + 8), Blob(8, 0));
    // The limits are inclusive: 0 + 100 reaches exactly the end of 100 bytes. Likewise a read of
    // nothing from an empty blob passes, where one byte was refused above.
    SQLiteTableBlob::checkReadRange(id, 100, 0, 100);
    SQLiteTableBlob::checkReadRange(id, 0, 0, 0);
    EXPECT_EQ(flat->blobRead(flatRow, 100), bytes);
    EXPECT_EQ(commits->blobRead(commitRow, 100), bytes);
    // The last three bytes: 97 + 3 = 100, and each byte stored is 7.
    EXPECT_EQ(flatStorage.readBlobBytes(id, 3, 97), Blob(3, 7));
    // A size of zero gives an empty blob and no error, here at 99, the last offset inside the
    // blob.
    EXPECT_EQ(commitStorage.readBlobBytes(id, 0, 99), Blob());
    EXPECT_EQ(commitStorage.readBlobBytes(emptyId, 0, 0), Blob());
}

} // namespace KORVID_UNITY_ID
