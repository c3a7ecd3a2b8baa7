/*
 * Checks the errors of the storage layer without a working database, by calling the functions that
 * build them and comparing component, domain, code and message with literal text. Most of these
 * functions return an Error, which goes straight into a table of cases; the two check functions
 * throw instead, and caught turns what they throw into a value for the same table. expectRaisers
 * then walks a table for one domain. Codes are not unique within a domain, so the message is
 * needed to tell some errors apart. A change of wording in an error has to be repeated here.
 */
#include "Korvid_DatabaseErrors.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteTableAttachmentErrors.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_SQLiteTableCommitErrors.h"
#include "Korvid_SQLiteTableMetadataErrors.h"

#include "Korvid_TestSupport.h"
#include "Korvid_UUId.h"

#include <gtest/gtest.h>

#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

// The error is built while the table is being filled, before the first comparison. A function that
// threw at that point would end the test without any case being checked.
struct RaiserCase {
    const char* label;
    Error error;
    int64_t code;
    std::string message;
};

// The component is fixed to "Korvid.Caller", so every case has to build its error with that name,
// and all cases of one table must share the domain.
void expectRaisers(const std::string& domain, const std::vector<RaiserCase>& cases) {
    for (const RaiserCase& c : cases) {
        SCOPED_TRACE(c.label);
        expectError(c.error, "Korvid.Caller", domain, c.code, c.message);
    }
}

// Both constants come from the same forty digits and must be changed together: the messages print
// a blob id as these lower-case digits, and the expected texts are put together from kDigits.
const BlobId kBlob = BlobId::parse("0102030405060708090a0b0c0d0e0f1011121314");
const std::string kDigits = "0102030405060708090a0b0c0d0e0f1011121314";

} // namespace

TEST(StorageErrors, SQLiteErrors) {
    const std::string c = "Korvid.Caller";
    // Never opened: openFailed takes the connection itself rather than a path, and finds in it the
    // path that it prints.
    const auto connection = SQLite::make("/some/where.db");
    // The numbers in blobSizeMismatch are the row id, the required size and the actual size, in
    // that order; the row id is signed, hence the -5. An empty SQLite message leaves the sentence
    // standing with nothing before the full stop. A busy database has its own code, 31, so callers
    // can tell it from the general failure, 30, without reading the text.
    expectRaisers(
        "SQLiteErrors",
        {
            {"openFailed", SQLiteErrors::openFailed(c, *connection, "unable to open database file"), 0,
             "open /some/where.db failed with error unable to open database file."},
            {"databaseClosed", SQLiteErrors::databaseClosed(c, "commit"), 1, "The database in closed [commit]"},
            {"alreadyOpened", SQLiteErrors::alreadyOpened(c), 2, "The database is already opened."},
            {"codecNotSupported", SQLiteErrors::codecNotSupported(c, "streambinary"), 10,
             "The codec streambinary is not supported."},
            {"transactionInProgress", SQLiteErrors::transactionInProgress(c, "extendDefinitions"), 20,
             "Start a transaction while a transaction is already in progress [extendDefinitions]."},
            {"commitWithoutTransaction", SQLiteErrors::commitWithoutTransaction(c), 21,
             "Commit attempt when no transaction is open."},
            {"mutateWithoutTransaction", SQLiteErrors::mutateWithoutTransaction(c, "set"), 22,
             "attempt to mutate when no transaction is open [set]."},
            {"functionFailed", SQLiteErrors::functionFailed(c, "step", "disk I/O error"), 30,
             "SQLite function step failed with error disk I/O error."},
            {"functionFailed, empty message", SQLiteErrors::functionFailed(c, "exec", ""), 30,
             "SQLite function exec failed with error ."},
            {"databaseBusy", SQLiteErrors::databaseBusy(c, "exec", "database is locked"), 31,
             "Database is busy: command exec failed with error database is locked."},
            {"blobSizeMismatch", SQLiteErrors::blobSizeMismatch(c, "set", -5, 10, 0), 40,
             "Blob size mismatch for rowId -5 required 10, got 0 [set]."},
            {"invalidTransactionMode", SQLiteErrors::invalidTransactionMode(c, "beginTransaction", 3), 23,
             "Invalid transaction mode 3 [beginTransaction]."},
            {"transactionLeftOpen", SQLiteErrors::transactionLeftOpen(c, "commit"), 24,
             "A failed write left a transaction that could not be ended: the connection refuses writes until it is "
             "rolled back or closed [commit]."},
            {"invalidPragma", SQLiteErrors::invalidPragma(c, "setPragma", "a;b"), 50,
             "Refused pragma text: a;b [setPragma]."},
        });
}

TEST(StorageErrors, DatabaseErrors) {
    const std::string c = "Korvid.Caller";
    // An empty path is printed as it is, which leaves two blanks in the message. versionMismatch
    // takes the expected version first and the one found second; swapping them would still
    // compile, as both are text.
    expectRaisers("DatabaseErrors",
                  {
                      {"fileExists", DatabaseErrors::fileExists(c, "create", "/tmp/x.db"), 0,
                       "file /tmp/x.db exists [create]."},
                      {"fileExists, empty path", DatabaseErrors::fileExists(c, "create", ""), 0,
                       "file  exists [create]."},
                      {"noSuchFile", DatabaseErrors::noSuchFile(c, "open", "a/b.db"), 1, "no such file a/b.db [open]."},
                      {"missingBlob", DatabaseErrors::missingBlob(c, kBlob), 11, "Missing blob " + kDigits + "."},
                      {"versionMismatch", DatabaseErrors::versionMismatch(c, "open", "1.2", "1.1"), 20,
                       "expected database version 1.2, got 1.1 [open]."},
                      {"definitionsMissing", DatabaseErrors::definitionsMissing(c, "Shop::Item", "set"), 30,
                       "The database definitions doesn't contains the definitions of Shop::Item [set]."},
                  });
}

// All three errors have code 0, so only the domain tells them apart. Each domain has a single case
// here, which is why expectError is called directly.
TEST(StorageErrors, TableErrors) {
    const std::string c = "Korvid.Caller";
    expectError(SQLiteTableMetadataErrors::metadataMissing(c, "UUID"), c, "SQLiteTableMetadataErrors", 0,
                "Metadata UUID is missing.");
    expectError(SQLiteTableAttachmentErrors::schemaNotCompatible(c, "open", "/d/f.db"), c,
                "SQLiteTableAttachmentErrors", 0, "The SQL schema of /d/f.db is not compatible with attachments [open].");
    expectError(SQLiteTableCommitErrors::schemaNotCompatible(c, "open", "/d/f.db"), c, "SQLiteTableCommitErrors", 0,
                "The SQL schema of /d/f.db is not compatible with commit [open].");
}

TEST(StorageErrors, SQLiteTableBlobErrors) {
    const std::string c = "Korvid.Caller";
    // A stream is named by a UUId and not by a blob id. blobFrozen takes its subject as text, so
    // the caller chooses the form, here the one with braces.
    const UUId stream = UUId::parse("12345678-1234-1234-1234-123456789abc");
    // Several errors share a code: 20 covers the size and frozen-state errors, 31 a bad offset or
    // size, 40 a value above its limit. In the invalidSize case 5 bytes at offset 10 end at 15,
    // past the size of 12. The offset 18446744073709551615 is the largest unsigned 64-bit value
    // and would print as -1 if it were handled as signed. checkInt64 gets 2^63, one more than the
    // largest signed value.
    expectRaisers(
        "SQLiteTableBlobErrors",
        {
            {"invalidBlobId", SQLiteTableBlobErrors::invalidBlobId(c, "freezeBlob"), 2,
             "freezeBlob attempt to use a invalid blod_id."},
            {"blobSizeMismatch", SQLiteTableBlobErrors::blobSizeMismatch(c, "readBlob", kBlob, 7, 3), 10,
             "Blob size mismatch for " + kDigits + " required 7, got 3 [readBlob]."},
            {"maxLengthTooSmall", SQLiteTableBlobErrors::maxLengthTooSmall(c, "createTable", 1000000000, 2000000128),
             11, "sqlite MAX_LENGTH=1000000000 is to small, a MAX_LENGTH >= 2000000128 is required [createTable]"},
            {"blobTooLarge", SQLiteTableBlobErrors::blobTooLarge(c, "get", kBlob), 20,
             "the blob " + kDigits + " exceeded 2GB and require the BlobStream|BlobIO API [get]."},
            {"rowBlobTooLarge", SQLiteTableBlobErrors::rowBlobTooLarge(c, "blobRead", -4), 20,
             "the blob at rowid -4 exceeded 2GB and require the BlobStream|BlobIO API [blobRead]."},
            {"blobNotFrozen", SQLiteTableBlobErrors::blobNotFrozen(c, "read", kBlob), 20,
             "the blob " + kDigits + " is not frozen [read]."},
            {"blobFrozen", SQLiteTableBlobErrors::blobFrozen(c, "streamWrite", stream.bracedRepresentation()), 20,
             "the blob {12345678-1234-1234-1234-123456789abc} is frozen [streamWrite]."},
            {"invalidOffset", SQLiteTableBlobErrors::invalidOffset(c, "write", 18446744073709551615ull, kDigits), 31,
             "invalid offset 18446744073709551615 for blob " + kDigits + " [write]."},
            {"invalidSize", SQLiteTableBlobErrors::invalidSize(c, "write", 5, 10, 12, kDigits), 31,
             "invalid size 5 at offset 10 (offset + size) > 12)for blob " + kDigits + " [write]."},
            {"greaterThan", SQLiteTableBlobErrors::greaterThan(c, "createZero", 9, 8, "database size", kDigits), 40,
             "9 is greater than 8 for database size for " + kDigits + " [createZero]."},
            {"checkInt64",
             caught([&] { SQLiteTableBlobErrors::checkInt64(c, "write", "offset", uint64_t(1) << 63); }), 40,
             "9223372036854775808 is greater than 9223372036854775807 for int64 for offset [write]."},
            {"checkBlobId", caught([&] { SQLiteTableBlobErrors::checkBlobId(c, "createZeroBlob", BlobId::Invalid()); }),
             2, "createZeroBlob attempt to use a invalid blod_id."},
        });
    // The largest signed value and a valid id pass.
    SQLiteTableBlobErrors::checkInt64(c, "write", "offset", 9223372036854775807ull);
    // Like the call before it, this one passes by not throwing.
    SQLiteTableBlobErrors::checkBlobId(c, "freezeBlob", kBlob);
}

} // namespace KORVID_UNITY_ID
