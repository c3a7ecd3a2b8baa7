// The checked reads of a stored row: what a table reads from a file is
// refused as a corrupted row, naming table and column, under the reading
// class's component.
#include "Korvid_Error.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {
// The component that the errors must carry, which shows that they are reported under the name
// passed in and not under that of the row class.
const std::string kReader = "Korvid.Reader";
}

TEST(StorageStoredRow, RefusesWhatBreaksTheColumnNamingTableAndColumn) {
    const auto connection = SQLite::make("InMemory");
    connection->create(true);
    // The columns have no declared type, so SQLite stores the values unconverted and one row can
    // hold NULL, an integer, a text and a blob.
    connection->exec("CREATE TABLE u (a, b, c, d); INSERT INTO u VALUES (NULL, 5, 'x', x'00ff')");
    SQLiteStatement statement(connection->handle());
    // Indexes 0, 1, 2 and 6 are the columns a, b, c and d. The others are expressions that belong
    // to no table, so the errors say "?" for the table and give the expression as the column.
    // 2147483648 is 2^31, one above the largest int32.
    statement.prepare("SELECT a, b, c, 2147483648, NULL, 1.5, d FROM u");
    ASSERT_TRUE(statement.step());
    const SQLiteStoredRow row(statement, kReader);
    const struct {
        // The message is compared whole, so the value found and the type required are both fixed
        // here.
        const char* name;
        std::function<void()> read;
        const char* message;
    } refused[] = {
        {"int64 of NULL", [&] { row.int64(0); }, "Corrupted row in u: column a holds NULL, INTEGER required."},
        {"int32 of NULL", [&] { row.int32(0); }, "Corrupted row in u: column a holds NULL, INTEGER required."},
        {"real of NULL", [&] { row.real(0); }, "Corrupted row in u: column a holds NULL, REAL required."},
        {"text of NULL", [&] { row.text(0); }, "Corrupted row in u: column a holds NULL, TEXT required."},
        {"uuid of NULL", [&] { row.uuid(0); }, "Corrupted row in u: column a holds NULL, TEXT required."},
        {"commit id of NULL", [&] { row.commitId(0); }, "Corrupted row in u: column a holds NULL, TEXT required."},
        {"layout of NULL", [&] { row.blobLayout(0); }, "Corrupted row in u: column a holds NULL, TEXT required."},
        {"text of an integer", [&] { row.text(1); }, "Corrupted row in u: column b holds INTEGER, TEXT required."},
        {"blob id of an integer", [&] { row.blobId(1); },
         "Corrupted row in u: column b holds INTEGER, TEXT required."},
        {"text of a blob", [&] { row.text(6); }, "Corrupted row in u: column d holds BLOB, TEXT required."},
        {"integer of a text", [&] { row.int64(2); }, "Corrupted row in u: column c holds TEXT, INTEGER required."},
        {"real of a text", [&] { row.real(2); }, "Corrupted row in u: column c holds TEXT, REAL required."},
        {"int32 out of range", [&] { row.int32(3); },
         "Corrupted row in ?: column 2147483648 holds 2147483648, a 32-bit INTEGER required."},
        {"optional of a text", [&] { row.optionalInt64(2); },
         "Corrupted row in u: column c holds TEXT, INTEGER required."},
        {"converted NULL", [&] { row.asText(4); }, "Corrupted row in ?: column NULL holds NULL, a value required."},
        {"integer of a real", [&] { row.int64(5); }, "Corrupted row in ?: column 1.5 holds REAL, INTEGER required."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Whatever the reason, a refused value gives code 41.
        expectError(caught(c.read), kReader, "SQLiteErrors", 41, c.message);
    }
    // What fits its column is read.
    EXPECT_EQ(row.int64(1), 5);
    EXPECT_EQ(row.int32(1), 5);
    // An integer is accepted as a real, since 5 becomes 5.0. The other way round, 1.5 was refused
    // as an integer above.
    EXPECT_EQ(row.real(1), 5.0);
    EXPECT_EQ(row.real(5), 1.5);
    EXPECT_EQ(row.text(2), "x");
    // The optional read gives nothing for NULL but still refuses a text, so a wrong type is not
    // mistaken for an absent value.
    EXPECT_EQ(row.optionalInt64(0), std::nullopt);
    // The same value that int32 refused fits in 64 bits.
    EXPECT_EQ(row.optionalInt64(3), 2147483648);
    // asText converts numbers, where text refuses them; NULL alone was refused by it above.
    EXPECT_EQ(row.asText(1), "5");
    EXPECT_EQ(row.asText(5), "1.5");
    EXPECT_EQ(row.blob(6), std::optional<Blob>(Blob{0, 255}));
    // Unlike the other reads, blob does not throw on a wrong type: a text gives nothing, just as
    // NULL does.
    EXPECT_EQ(row.blob(2), std::nullopt);
    EXPECT_EQ(row.blob(0), std::nullopt);
}

// A row read from a statement never prepared is the caller's fault, not
// the file's: it fails as the library's misuse.
TEST(StorageStoredRow, WithoutAPreparedStatement) {
    const auto connection = SQLite::make("InMemory");
    connection->create(true);
    SQLiteStatement statement(connection->handle());
    // The statement has a connection but no SQL, so there is no current row to read from.
    const SQLiteStoredRow row(statement, kReader);
    // Four kinds of read are tried, among them the optional one and blob, which return nothing for
    // a NULL. Without a statement they must fail too, with code 30 and not the 41 of a corrupted
    // row.
    for (const auto& read : std::vector<std::function<void()>>{[&] { row.int64(0); }, [&] { row.text(0); },
                                                               [&] { row.optionalInt64(0); }, [&] { row.blob(0); }})
        expectError(caught(read), kReader, "SQLiteErrors", 30,
                    "SQLite function column failed with error bad parameter or other API misuse.");
}

} // namespace KORVID_UNITY_ID
