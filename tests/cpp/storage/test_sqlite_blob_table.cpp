// Tests of the blob table: whole blobs, reservations, chunked ranges, streams, and savepoints on failure.
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_SQLiteTableCommit.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::ChunkSizeScope;
using KorvidTest::expectError;
using KorvidTest::memoryDatabase;
using KorvidTest::scalar;

namespace {

// The trailing space belongs to the expected text. The other component names in these tests, such
// as "Korvid.SQLiteBlob", are passed without one.
const std::string kBlobComponent = "Korvid.SQLiteTableBlob ";
// Many blobs below have odd sizes, such as 3 or 7 bytes, which no pair of two-byte values fills.
// The tests therefore also rely on the table storing the layout without checking the byte count
// against it.
const BlobLayout kLayout(BlobLayout::DataType::UShort, 2);

// Fills the whole id with one byte value, so different n give different ids. The id is not derived
// from the bytes stored under it, and the table accepts that; the last test is the one that builds
// an id from layout and bytes.
BlobId blobIdOf(uint8_t n) {
    BlobId::Bytes bytes{};
    bytes.fill(n);
    return BlobId(bytes);
}

// Gives first, first + 1 and so on, wrapping from 255 to 0: counting(3, 50) is 50, 51, 52. With
// the default first, the byte at offset i is i + 1, so a misplaced range shows up as wrong values.
Blob counting(std::size_t n, uint8_t first = 1) {
    Blob bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// For errors the blob table raises itself. Failures that carry the "SQLiteErrors" domain, such as
// a size mismatch in blobRead, go through expectError directly.
void expectBlobError(const Error& e, int64_t code, const std::string& message) {
    expectError(e, kBlobComponent, "SQLiteTableBlobErrors", code, message);
}

// (start, end, chunked, frozen, stream, size) of every row of an identifier.
std::vector<std::vector<int64_t>> rowsOf(const std::shared_ptr<SQLite>& connection, const std::string& identifier) {
    SQLiteStatement statement(connection->handle());
    // Each row gets a seventh value, length(data). It counts the bytes held in that row, while
    // size repeats the size of the whole blob: the last row of a 25-byte blob in chunks of 10
    // reads {20, 24, 1, 0, 0, 25, 5}. Both start and end are inclusive.
    statement.prepare("SELECT start, end, chunked, frozen, stream, size, length(data) FROM kr_blob WHERE "
                      "identifier=? ORDER BY start");
    statement.bindText(1, identifier);
    std::vector<std::vector<int64_t>> rows;
    while (statement.step()) {
        std::vector<int64_t> row;
        for (int i = 0; i < 7; ++i)
            row.push_back(statement.columnInt64(i));
        rows.push_back(row);
    }
    // An identifier without rows gives an empty vector, not an error, so the tests use empty() to
    // show that nothing was stored or that everything was removed.
    return rows;
}

Blob readRange(const std::shared_ptr<SQLite>& connection, const BlobId& id, uint64_t size, uint64_t offset) {
    // The buffer must hold size bytes before the call, since read fills memory the caller owns. An
    // error from read passes through to the caller.
    Blob bytes(size);
    SQLiteTableBlob::read(connection, id, bytes.data(), size, offset);
    return bytes;
}

} // namespace

TEST(StorageBlobTable, WholeBlobs) {
    const auto connection = memoryDatabase();
    // This is the limit without a ChunkSizeScope. The size of 2000000001 used further down is the
    // first one beyond it.
    EXPECT_EQ(SQLiteTableBlob::chunkSize(), 2000000000u);
    const BlobId empty = blobIdOf(1), small = blobIdOf(2), large = blobIdOf(3);
    EXPECT_TRUE(SQLiteTableBlob::create(connection, empty, kLayout, {}));
    // An empty blob still takes a row. Its end is 0 just as for a one-byte blob, because end is
    // inclusive, so only size and length(data) tell the two apart.
    EXPECT_EQ(rowsOf(connection, empty.encoded()), (std::vector<std::vector<int64_t>>{{0, 0, 0, 1, 0, 0, 0}}));
    EXPECT_EQ(SQLiteTableBlob::get(connection, empty), std::optional<Blob>(Blob{}));
    EXPECT_TRUE(SQLiteTableBlob::create(connection, small, kLayout, counting(3)));
    EXPECT_EQ(rowsOf(connection, small.encoded()), (std::vector<std::vector<int64_t>>{{0, 2, 0, 1, 0, 3, 3}}));
    // The second call offers 50, 51, 52 under a stored id. It returns false and must not
    // overwrite, which the next line proves because the two contents differ.
    EXPECT_FALSE(SQLiteTableBlob::create(connection, small, kLayout, counting(3, 50)));
    EXPECT_EQ(SQLiteTableBlob::get(connection, small), std::optional<Blob>(counting(3)));
    // An absent id gives nullopt, which callers must keep apart from the empty Blob that a stored
    // zero-byte blob returns above.
    EXPECT_EQ(SQLiteTableBlob::get(connection, blobIdOf(9)), std::nullopt);

    // creates reports the ids it inserted.
    const auto created = SQLiteTableBlob::creates(connection, {BlobData::make(large, kLayout, counting(10)),
                                                               BlobData::make(small, kLayout, counting(1)),
                                                               BlobData::make(blobIdOf(4), kLayout, counting(5))});
    // small is in the batch with one byte but is stored already, so it is left out of the result
    // and keeps its three bytes. The totals below depend on that.
    EXPECT_EQ(created, (std::set<BlobId>{large, blobIdOf(4)}));
    EXPECT_EQ(SQLiteTableBlob::ids(connection), (std::set<BlobId>{empty, small, large, blobIdOf(4)}));

    const auto info = SQLiteTableBlob::info(connection, large);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->blobId(), large);
    EXPECT_EQ(info->blobLayout(), kLayout);
    EXPECT_EQ(info->size(), 10u);
    EXPECT_FALSE(info->chunked());
    EXPECT_EQ(info->rowId(), *connection->rowId("kr_blob", "identifier", large.encoded()));
    EXPECT_EQ(SQLiteTableBlob::info(connection, blobIdOf(9)), nullptr);
    const auto infos = SQLiteTableBlob::infos(connection, {large, blobIdOf(9), small});
    // The absent id adds no entry, not even a null one, so the result can be shorter than the
    // request and must not be matched to it by position.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0]->blobId(), small);
    EXPECT_EQ(infos[1]->blobId(), large);

    const auto statistics = SQLiteTableBlob::statistics(connection);
    EXPECT_EQ(statistics->count(), 4u);
    // The stored sizes are 0, 3, 10 and 5, which add up to 18. The minimum of 0 comes from the
    // empty blob, which counts like the others.
    EXPECT_EQ(statistics->totalSize(), 18u);
    EXPECT_EQ(statistics->minSize(), 0u);
    EXPECT_EQ(statistics->maxSize(), 10u);

    // datas: by size, absent ids skipped.
    const auto datas = SQLiteTableBlob::datas(connection, {large, blobIdOf(9), small, blobIdOf(4)});
    ASSERT_EQ(datas.size(), 3u);
    // The sizes run 3, 5, 10 while the ids run 2, 4, 3, so this order can only come from sorting
    // by size.
    EXPECT_EQ(datas[0]->blobId(), small);
    EXPECT_EQ(datas[1]->blobId(), blobIdOf(4));
    EXPECT_EQ(datas[2]->blob(), counting(10));
    EXPECT_EQ(datas[2]->blobLayout(), kLayout);

    // blobRead by the row id that info reports.
    Blob bytes(10);
    SQLiteTableBlob::blobRead(connection, info->rowId(), bytes.data(), 10);
    EXPECT_EQ(bytes, counting(10));
    // blobRead wants the exact size of the blob. A shorter buffer is refused instead of being
    // filled with the first 9 bytes.
    expectError(caught([&] { SQLiteTableBlob::blobRead(connection, info->rowId(), bytes.data(), 9); }), kBlobComponent,
                "SQLiteErrors", 40,
                "Blob size mismatch for rowId " + std::to_string(info->rowId()) + " required 10, got 9 [blobRead].");
    // No row 77 exists, yet the error is about the size: the limit is checked before the row is
    // looked up. That also keeps the call from writing into a buffer of only 10 bytes. The next
    // call has an acceptable size and so gets as far as opening the row.
    expectBlobError(caught([&] { SQLiteTableBlob::blobRead(connection, 77, bytes.data(), 2000000001); }), 20,
                    "the blob at rowid 77 exceeded 2GB and require the BlobStream|BlobIO API [blobRead].");
    expectError(caught([&] { SQLiteTableBlob::blobRead(connection, 999, bytes.data(), 1); }), "Korvid.SQLiteBlob",
                "SQLiteErrors", 30, "SQLite function open failed with error no such rowid: 999.");

    // The result tells whether something was removed, so deleting an absent blob is a plain false
    // and not an error.
    EXPECT_TRUE(SQLiteTableBlob::del(connection, large));
    EXPECT_FALSE(SQLiteTableBlob::del(connection, large));
    const auto none = memoryDatabase();
    const auto zero = SQLiteTableBlob::statistics(none);
    // SQL's MIN and MAX over no rows give NULL; the statistics of an empty table must come out as
    // zeros instead.
    EXPECT_EQ(zero->count() + zero->totalSize() + zero->minSize() + zero->maxSize(), 0u);
}

TEST(StorageBlobTable, WholeBlobLimitIsOneChunk) {
    const ChunkSizeScope chunk(10);
    const auto connection = memoryDatabase();
    // The limit is inclusive: 10 bytes fit a chunk of 10, and 11 are refused. The wording of the
    // error is fixed and names 2GB whatever chunk size is in force.
    EXPECT_TRUE(SQLiteTableBlob::create(connection, blobIdOf(1), kLayout, counting(10)));
    expectBlobError(caught([&] { SQLiteTableBlob::create(connection, blobIdOf(2), kLayout, counting(11)); }), 20,
                    "the blob " + blobIdOf(2).encoded() + " exceeded 2GB and require the BlobStream|BlobIO API [create].");
    // The refusal comes without leaving a row behind, so the id stays free for a later reservation
    // or stream.
    EXPECT_TRUE(rowsOf(connection, blobIdOf(2).encoded()).empty());
    // createTable refuses nothing on this build and leaves one table.
    SQLiteTableBlob::createTable(connection);
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM sqlite_master WHERE name='kr_blob'"), 1);
}

TEST(StorageBlobTable, ReservationLifecycle) {
    const auto connection = memoryDatabase();
    const BlobId id = blobIdOf(5);
    const std::string digits = id.encoded();
    EXPECT_TRUE(SQLiteTableBlob::createZero(connection, blobIdOf(6), kLayout, 0));
    // This differs from a stored empty blob in the frozen column alone: 0 here, 1 after create.
    EXPECT_EQ(rowsOf(connection, blobIdOf(6).encoded()), (std::vector<std::vector<int64_t>>{{0, 0, 0, 0, 0, 0, 0}}));
    const uint8_t one = 1;
    // Offset 0 is accepted on an empty reservation as long as no bytes are written. One byte at
    // the same place then fails on its size and not on its offset.
    SQLiteTableBlob::write(connection, blobIdOf(6), &one, 0, 0);
    expectBlobError(caught([&] { SQLiteTableBlob::write(connection, blobIdOf(6), &one, 1, 0); }), 31,
                    "invalid size 1 at offset 0 (offset + size) > 0)for blob " + blobIdOf(6).encoded() + " [write].");

    EXPECT_TRUE(SQLiteTableBlob::createZero(connection, id, kLayout, 6));
    // Repeating a reservation with the same size is harmless and returns false. A different size
    // throws, because the rows already laid out could not hold it.
    EXPECT_FALSE(SQLiteTableBlob::createZero(connection, id, kLayout, 6));
    // Another size under the same id is refused; the rows stay.
    expectBlobError(caught([&] { SQLiteTableBlob::createZero(connection, id, kLayout, 7); }), 10,
                    "Blob size mismatch for " + digits + " required 6, got 7 [createZero].");
    EXPECT_EQ(rowsOf(connection, digits), (std::vector<std::vector<int64_t>>{{0, 5, 0, 0, 0, 6, 6}}));
    // Invisible to the lists and readers, handed over by datas.
    EXPECT_FALSE(SQLiteTableBlob::create(connection, id, kLayout, counting(6)));
    EXPECT_EQ(SQLiteTableBlob::ids(connection), std::set<BlobId>{});
    EXPECT_EQ(SQLiteTableBlob::info(connection, id), nullptr);
    EXPECT_EQ(SQLiteTableBlob::statistics(connection)->count(), 0u);
    // Unlike an absent id, for which get returns nullopt, a reservation makes get throw. An
    // unfinished blob is thus not mistaken for a missing one.
    expectBlobError(caught([&] { SQLiteTableBlob::get(connection, id); }), 20,
                    "the blob " + digits + " is not frozen [get].");
    expectBlobError(caught([&] { readRange(connection, id, 1, 0); }), 20, "the blob " + digits + " is not frozen [read].");

    const Blob piece = {7, 8, 9};
    // The first write puts 7, 8, 9 at offsets 2 to 4 and the second puts 7 at offset 5. Offsets 0
    // and 1 keep the zeros of the reservation, giving 0, 0, 7, 8, 9, 7.
    SQLiteTableBlob::write(connection, id, piece.data(), 3, 2);
    SQLiteTableBlob::write(connection, id, piece.data(), 1, 5);
    EXPECT_EQ(SQLiteTableBlob::datas(connection, {id})[0]->blob(), (Blob{0, 0, 7, 8, 9, 7}));
    // The cases pin the order of the checks as well as the limits. Size is tested against int64
    // before offset, so the case with both too large reports the size. An offset equal to the
    // blob's size is refused even for zero bytes, and 3 bytes at offset 4 would end at 7, past 6.
    // In the last case the end equals the database limit, which is already refused.
    const struct {
        uint64_t size, offset;
        int64_t code;
        std::string message;
    } refused[] = {
        {1, 6, 31, "invalid offset 6 for blob " + digits + " [write]."},
        {0, 6, 31, "invalid offset 6 for blob " + digits + " [write]."},
        {3, 4, 31, "invalid size 3 at offset 4 (offset + size) > 6)for blob " + digits + " [write]."},
        {uint64_t(1) << 63, 0, 40, "9223372036854775808 is greater than 9223372036854775807 for int64 for size [write]."},
        {uint64_t(1) << 63, uint64_t(1) << 63, 40,
         "9223372036854775808 is greater than 9223372036854775807 for int64 for size [write]."},
        {0, uint64_t(1) << 63, 40,
         "9223372036854775808 is greater than 9223372036854775807 for int64 for offset [write]."},
        {0, uint64_t(connection->maxDatabaseSize()), 40,
         std::to_string(connection->maxDatabaseSize()) + " is greater than " +
             std::to_string(connection->maxDatabaseSize()) + " for database size for " + digits + " [write]."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        expectBlobError(caught([&] { SQLiteTableBlob::write(connection, id, piece.data(), c.size, c.offset); }), c.code,
                        c.message);
    }
    // The bytes are compared once more after all the refusals, since a check made too late could
    // have let part of a write through.
    EXPECT_EQ(SQLiteTableBlob::datas(connection, {id})[0]->blob(), (Blob{0, 0, 7, 8, 9, 7}));

    EXPECT_TRUE(SQLiteTableBlob::freeze(connection, id));
    // Freezing is repeatable: it returns true for a blob that is frozen already, and false only
    // tells that the id has no rows.
    EXPECT_TRUE(SQLiteTableBlob::freeze(connection, id));
    EXPECT_FALSE(SQLiteTableBlob::freeze(connection, blobIdOf(99)));
    expectBlobError(caught([&] { SQLiteTableBlob::write(connection, id, piece.data(), 1, 0); }), 20,
                    "the blob " + digits + " is frozen [write].");
    // A range read needs a frozen blob, so the same call that threw before the freeze now returns
    // offsets 2 to 5.
    EXPECT_EQ(readRange(connection, id, 4, 2), (Blob{7, 8, 9, 7}));
    EXPECT_EQ(SQLiteTableBlob::get(connection, id), std::optional<Blob>(Blob{0, 0, 7, 8, 9, 7}));
    // A reservation of a stored blob's size changes nothing.
    EXPECT_FALSE(SQLiteTableBlob::createZero(connection, id, kLayout, 6));
    // Index 3 is the frozen column. A reservation that reset it would open a finished blob to
    // writes again.
    EXPECT_EQ(rowsOf(connection, digits)[0][3], 1);
    expectBlobError(caught([&] { readRange(connection, id, 1, 6); }), 31, "invalid offset 6 for blob " + digits + " [read].");

    // One past the limit of this connection, taken from the connection itself so that the test
    // holds for whatever maximum it reports. The refusal must come before any row is inserted.
    const uint64_t tooLarge = uint64_t(connection->maxDatabaseSize()) + 1;
    expectBlobError(caught([&] { SQLiteTableBlob::createZero(connection, blobIdOf(7), kLayout, tooLarge); }), 40,
                    std::to_string(tooLarge) + " is greater than " + std::to_string(connection->maxDatabaseSize()) +
                        " for database size for " + blobIdOf(7).encoded() + " [createZero].");
    EXPECT_TRUE(rowsOf(connection, blobIdOf(7).encoded()).empty());
}

// A small chunk lays small blobs over several rows, so ranges cross borders.
TEST(StorageBlobTable, ChunkedRanges) {
    const ChunkSizeScope chunk(10);
    const auto connection = memoryDatabase();
    EXPECT_TRUE(SQLiteTableBlob::createZero(connection, blobIdOf(1), kLayout, 10));
    // A blob of exactly one chunk stays a single row with chunked 0. One byte more makes two rows,
    // both marked chunked and both carrying the full size of 11.
    EXPECT_EQ(rowsOf(connection, blobIdOf(1).encoded()), (std::vector<std::vector<int64_t>>{{0, 9, 0, 0, 0, 10, 10}}));
    EXPECT_TRUE(SQLiteTableBlob::createZero(connection, blobIdOf(2), kLayout, 11));
    EXPECT_EQ(rowsOf(connection, blobIdOf(2).encoded()),
              (std::vector<std::vector<int64_t>>{{0, 9, 1, 0, 0, 11, 10}, {10, 10, 1, 0, 0, 11, 1}}));

    const BlobId id = blobIdOf(3);
    const std::string digits = id.encoded();
    EXPECT_TRUE(SQLiteTableBlob::createZero(connection, id, kLayout, 25));
    EXPECT_EQ(rowsOf(connection, digits),
              (std::vector<std::vector<int64_t>>{
                  {0, 9, 1, 0, 0, 25, 10}, {10, 19, 1, 0, 0, 25, 10}, {20, 24, 1, 0, 0, 25, 5}}));
    // The same size again: nothing new.
    EXPECT_FALSE(SQLiteTableBlob::createZero(connection, id, kLayout, 25));
    const Blob whole = counting(25);
    // The three writes come out of order and together cover each offset once: 5 to 14, 0 to 4,
    // then 15 to 24. The source pointer moves along with the offset, so every byte must end up as
    // its offset plus one.
    SQLiteTableBlob::write(connection, id, whole.data() + 5, 10, 5);  // end of row 0, start of row 1
    SQLiteTableBlob::write(connection, id, whole.data(), 5, 0);
    SQLiteTableBlob::write(connection, id, whole.data() + 15, 10, 15);  // rows 1 and 2
    // A write of zero bytes at a valid offset inside the blob is accepted and changes nothing.
    SQLiteTableBlob::write(connection, id, whole.data(), 0, 12);
    expectBlobError(caught([&] { SQLiteTableBlob::write(connection, id, whole.data(), 1, 25); }), 31,
                    "invalid offset 25 for blob " + digits + " [write].");
    expectBlobError(caught([&] { SQLiteTableBlob::write(connection, id, whole.data(), 6, 20); }), 31,
                    "invalid size 6 at offset 20 (offset + size) > 25)for blob " + digits + " [write].");
    EXPECT_TRUE(SQLiteTableBlob::freeze(connection, id));
    // The last row is looked at because a freeze has to mark every row of the blob, not just the
    // first.
    EXPECT_EQ(rowsOf(connection, digits)[2][3], 1);
    EXPECT_EQ(readRange(connection, id, 25, 0), whole);
    // Twelve bytes from offset 8 take the last two bytes of row 0 and the whole of row 1, ending
    // at offset 19.
    EXPECT_EQ(readRange(connection, id, 12, 8), Blob(whole.begin() + 8, whole.begin() + 20));
    // The braces make a one-byte blob with the value 25, not 25 zero bytes; 25 is what counting
    // puts at offset 24.
    EXPECT_EQ(readRange(connection, id, 1, 24), Blob{25});

    // The lists see it once with its whole size; whole-blob readers refuse it.
    const auto info = SQLiteTableBlob::info(connection, id);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->chunked());
    EXPECT_EQ(info->size(), 25u);
    EXPECT_EQ(info->rowId(), *connection->rowId("kr_blob", "identifier", digits));
    EXPECT_EQ(SQLiteTableBlob::statistics(connection)->count(), 1u);
    // Each of the three rows repeats the size 25, so adding up rows would give 75. The total must
    // take each blob once, and the two reservations made earlier stay out because they are not
    // frozen.
    EXPECT_EQ(SQLiteTableBlob::statistics(connection)->totalSize(), 25u);
    EXPECT_EQ(SQLiteTableBlob::ids(connection), std::set<BlobId>{id});
    const std::string tooLarge = "the blob " + digits + " exceeded 2GB and require the BlobStream|BlobIO API";
    // The blob is frozen and only 25 bytes long, so it is its spread over several rows that makes
    // get refuse it. Ranges through read are the way to its bytes.
    expectBlobError(caught([&] { SQLiteTableBlob::get(connection, id); }), 20, tooLarge + " [get].");
    expectBlobError(caught([&] { SQLiteTableBlob::datas(connection, {id}); }), 20, tooLarge + " [datas].");
    // Deletion works by identifier and must take all three rows; the check on rowsOf would catch a
    // leftover chunk.
    EXPECT_TRUE(SQLiteTableBlob::del(connection, id));
    EXPECT_TRUE(rowsOf(connection, digits).empty());
    EXPECT_FALSE(SQLiteTableBlob::del(connection, id));
}

// datasInfos tells the rows datas hands over, reservations included, and
// refuses what datas refuses, so a reply can be sized before it is read.
TEST(StorageBlobTable, DatasInfosAreTheRowsDatasReads) {
    const auto connection = memoryDatabase();
    ASSERT_TRUE(SQLiteTableBlob::create(connection, blobIdOf(1), kLayout, counting(7)));
    // A second layout makes sure that datasInfos reports the layout of each row and not one shared
    // by all.
    ASSERT_TRUE(SQLiteTableBlob::createZero(connection, blobIdOf(2), BlobLayout(BlobLayout::DataType::Int, 4), 12));
    ASSERT_TRUE(SQLiteTableBlob::createZero(connection, blobIdOf(3), kLayout, 0));
    {
        // The small chunk is confined to this block. Nine bytes become rows 0 to 3, 4 to 7 and 8
        // to 8, which is enough to make the blob chunked for the calls that follow.
        const ChunkSizeScope chunk(4);
        ASSERT_TRUE(SQLiteTableBlob::createZero(connection, blobIdOf(4), kLayout, 9));
    }
    // id, layout and size of each, sorted by id; or the error.
    const auto outcome = [](const auto& read) {
        std::vector<std::string> rows;
        try {
            for (const auto& row : read())
                rows.push_back(row->blobId().encoded() + " " + row->blobLayout().representation() + " " +
                               std::to_string(row->size()));
        } catch (const Error& e) {
            return e.message();
        }
        std::sort(rows.begin(), rows.end());
        std::string text;
        for (const auto& row : rows)
            text += row + ",";
        return text;
    };
    // The expected byte counts follow from the sizes 7, 12 and 0 stored above: 7 + 12 + 0 = 19,
    // and the absent id adds nothing. The 0 of the last case is not compared, as the loop moves on
    // once the refusal is checked.
    const struct {
        std::string name;
        std::set<BlobId> ids;
        uint64_t bytes;
    } cases[] = {
        {"a frozen blob", {blobIdOf(1)}, 7},
        {"reservations, one empty", {blobIdOf(2), blobIdOf(3)}, 12},
        {"all and an absent id", {blobIdOf(1), blobIdOf(2), blobIdOf(3), blobIdOf(9)}, 19},
        {"none", {}, 0},
        {"a reservation over rows", {blobIdOf(1), blobIdOf(4)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What datas does is the yardstick, so a change to its rows or its refusals has to be made
        // in datasInfos too.
        const std::string expected = outcome([&] { return SQLiteTableBlob::datas(connection, c.ids); });
        EXPECT_EQ(outcome([&] { return SQLiteTableBlob::datasInfos(connection, c.ids); }), expected);
        // One chunked id refuses the whole request, although blob 1 could be read by itself.
        // datasInfos must give the same message, down to the [datas] at its end.
        if (c.ids.count(blobIdOf(4))) {
            EXPECT_EQ(expected, "the blob " + blobIdOf(4).encoded() +
                                    " exceeded 2GB and require the BlobStream|BlobIO API [datas].");
            continue;
        }
        uint64_t bytes = 0;
        for (const auto& info : SQLiteTableBlob::datasInfos(connection, c.ids)) {
            bytes += info->size();
            EXPECT_EQ(info->rowId(), *connection->rowId("kr_blob", "identifier", info->blobId().encoded()));
        }
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(StorageBlobTable, Streams) {
    const ChunkSizeScope chunk(4);
    const auto connection = memoryDatabase();
    // The stream gets a fresh id and its rows at once, filled to their full length: 10 bytes in
    // chunks of 4 give 0 to 3, 4 to 7 and 8 to 9. They carry stream 1 and frozen 0, which keeps
    // them out of ids.
    const UUId stream = SQLiteTableBlob::streamCreate(connection, kLayout, 10);
    EXPECT_NE(SQLiteTableBlob::streamCreate(connection, kLayout, 1), stream);
    const std::string identifier = "sid-" + stream.encoded();
    EXPECT_EQ(SQLiteTableBlob::streamIdentifier(stream), identifier);
    // The prefix takes 4 characters and the encoded UUId 36. The length check on the error message
    // below counts on the same 36.
    EXPECT_EQ(identifier.size(), 40u);
    EXPECT_EQ(rowsOf(connection, identifier),
              (std::vector<std::vector<int64_t>>{
                  {0, 3, 1, 0, 1, 10, 4}, {4, 7, 1, 0, 1, 10, 4}, {8, 9, 1, 0, 1, 10, 2}}));
    EXPECT_TRUE(SQLiteTableBlob::ids(connection).empty());

    const Blob bytes = counting(10, 100);
    // Six bytes fill row 0 and half of row 1. The next four finish row 1 and fill row 2, so both
    // writes cross a border.
    SQLiteTableBlob::streamWrite(connection, stream, bytes.data(), 6, 0);
    SQLiteTableBlob::streamWrite(connection, stream, bytes.data() + 6, 4, 6);
    // An invalid offset names the stream in its braced form, while the errors on size and on
    // database size use the plain encoded form.
    const std::string braced = stream.bracedRepresentation();
    expectBlobError(caught([&] { SQLiteTableBlob::streamWrite(connection, stream, bytes.data(), 1, 10); }), 31,
                    "invalid offset 10 for blob " + braced + " [streamWrite].");
    expectBlobError(caught([&] { SQLiteTableBlob::streamWrite(connection, stream, bytes.data(), 3, 8); }), 31,
                    "invalid size 3 at offset 8 (offset + size) > 10)for blob " + stream.encoded() + " [streamWrite].");
    const uint64_t maximum = uint64_t(connection->maxDatabaseSize());
    // Two bytes at maximum - 1 end at maximum + 1, and that sum is what the message reports. The
    // database limit is tested first; otherwise this offset would fail as lying outside the
    // stream.
    expectBlobError(caught([&] { SQLiteTableBlob::streamWrite(connection, stream, bytes.data(), 2, maximum - 1); }), 40,
                    std::to_string(maximum + 1) + " is greater than " + std::to_string(maximum) +
                        " for database size for " + stream.encoded() + " [streamWrite].");
    const UUId never = UUId::create();
    // A stream without rows has no error of its own. Every offset is invalid for it, so the caller
    // sees the same code 31 as for an offset past the end.
    expectBlobError(caught([&] { SQLiteTableBlob::streamWrite(connection, never, bytes.data(), 1, 0); }), 31,
                    "invalid offset 0 for blob " + never.bracedRepresentation() + " [streamWrite].");
    // Too large a stream names its row identifier, new and random.
    const Error tooLarge = caught([&] { SQLiteTableBlob::streamCreate(connection, kLayout, maximum + 1); });
    // The random id rules out comparing the whole message. The start is compared as text and the
    // rest by length: prefix, 36 characters of id, then the suffix.
    EXPECT_EQ(tooLarge.code(), 40);
    const std::string prefix =
        std::to_string(maximum + 1) + " is greater than " + std::to_string(maximum) + " for database size for sid-";
    EXPECT_EQ(tooLarge.message().substr(0, prefix.size()), prefix);
    EXPECT_EQ(tooLarge.message().size(), prefix.size() + 36 + std::string(" [streamCreate].").size());

    // Closing onto a new id: the rows become the frozen blob.
    const BlobId id = blobIdOf(8);
    // The id is taken as given and not compared with the bytes written. Layout and size come from
    // streamCreate and must survive the move to the new identifier.
    SQLiteTableBlob::streamClose(connection, stream, id);
    EXPECT_TRUE(rowsOf(connection, identifier).empty());
    EXPECT_EQ(readRange(connection, id, 10, 0), bytes);
    const auto info = SQLiteTableBlob::info(connection, id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->blobLayout(), kLayout);
    EXPECT_EQ(info->size(), 10u);
    // After the close the stream's id has no rows left, so a late write fails exactly like one to
    // a stream that never existed.
    expectBlobError(caught([&] { SQLiteTableBlob::streamWrite(connection, stream, bytes.data(), 1, 0); }), 31,
                    "invalid offset 0 for blob " + braced + " [streamWrite].");
    // Closing again, or a stream that never was: nothing.
    SQLiteTableBlob::streamClose(connection, stream, id);
    SQLiteTableBlob::streamClose(connection, never, blobIdOf(9));
    EXPECT_TRUE(rowsOf(connection, blobIdOf(9).encoded()).empty());

    // Onto an id stored already: the stream is dropped, the blob kept.
    const UUId second = SQLiteTableBlob::streamCreate(connection, kLayout, 10);
    // This content starts at 1 while the stored blob starts at 100, so the read below shows which
    // of the two was kept. The temporary Blob lives until the end of the full statement, which is
    // long enough for the write.
    SQLiteTableBlob::streamWrite(connection, second, counting(10).data(), 10, 0);
    SQLiteTableBlob::streamClose(connection, second, id);
    EXPECT_TRUE(rowsOf(connection, SQLiteTableBlob::streamIdentifier(second)).empty());
    EXPECT_EQ(readRange(connection, id, 10, 0), bytes);

    // Delete after some writes; a second delete does nothing.
    const UUId third = SQLiteTableBlob::streamCreate(connection, kLayout, 5);
    // Only offsets 1 and 2 are written; a stream can be dropped with gaps in it.
    SQLiteTableBlob::streamWrite(connection, third, bytes.data(), 2, 1);
    SQLiteTableBlob::streamDelete(connection, third);
    EXPECT_TRUE(rowsOf(connection, SQLiteTableBlob::streamIdentifier(third)).empty());
    SQLiteTableBlob::streamDelete(connection, third);
}

// A stream closed onto a reservation of the same id becomes the frozen blob;
// a stream without rows leaves the reservation as it was.
TEST(StorageBlobTable, StreamCloseOverAReservation) {
    const ChunkSizeScope chunk(4);
    const auto connection = memoryDatabase();
    const BlobId id = blobIdOf(4);
    EXPECT_TRUE(SQLiteTableBlob::createZero(connection, id, kLayout, 6));
    // The close must find out that the stream has no rows before it removes the reservation, or
    // the reserved id would be lost with nothing to replace it.
    SQLiteTableBlob::streamClose(connection, UUId::create(), id);
    EXPECT_EQ(rowsOf(connection, id.encoded()).size(), 2u);
    EXPECT_EQ(rowsOf(connection, id.encoded())[0][3], 0);

    const UUId stream = SQLiteTableBlob::streamCreate(connection, kLayout, 6);
    SQLiteTableBlob::streamWrite(connection, stream, counting(6).data(), 6, 0);
    // An unfrozen reservation gives way to the stream, whereas a frozen blob under the same id
    // wins over it, as the Streams test shows.
    SQLiteTableBlob::streamClose(connection, stream, id);
    EXPECT_TRUE(rowsOf(connection, SQLiteTableBlob::streamIdentifier(stream)).empty());
    // Exactly two rows, both frozen and no longer marked as stream. If the reservation's rows had
    // stayed there would be four, with the same ranges twice.
    EXPECT_EQ(rowsOf(connection, id.encoded()),
              (std::vector<std::vector<int64_t>>{{0, 3, 1, 1, 0, 6, 4}, {4, 5, 1, 1, 0, 6, 2}}));
    EXPECT_EQ(readRange(connection, id, 6, 0), counting(6));
    EXPECT_EQ(SQLiteTableBlob::ids(connection), std::set<BlobId>{id});
}

// A failure between a row's insert and the writes of its bytes leaves no
// row, and brings back a document the insert had replaced, inside the
// caller's transaction or outside one.
TEST(StorageSavepoint, FailureAfterTheInsertLeavesNoRow) {
    const UUId attachment = UUId::create();
    const SQLiteTableAttachment::Key key{UUId::create(), UUId::create()};
    const SQLiteTableAttachment::Key newKey{UUId::create(), UUId::create()};
    const Blob original = {1, 2, 3};
    // The same n gives the same commit id, so the second call in the loop retries the very commit
    // that failed, and would collide with any row left behind.
    auto commit = [](uint8_t n) {
        CommitId::Bytes bytes{};
        bytes.fill(n);
        return CommitData::make(CommitHeader::make(CommitId(bytes), CommitId::Invalid(), "l", CommitType::Mutations,
                                                   CommitId::Invalid(), 1.0),
                                Blob{4, 5, 6});
    };
    // call runs twice, first with the failure armed and then without it. check describes the state
    // after the failure, so it runs before the second call, once on the live connection and once
    // after the reopen. component names where the error is raised, which differs by table.
    struct Case {
        const char* label;
        std::string component;
        std::function<void(const std::shared_ptr<SQLite>&)> call;
        std::function<void(const std::shared_ptr<SQLite>&)> check;
    };
    const std::vector<Case> cases = {
        {"document replaced", "Korvid.SQLiteTableAttachment",
         [&](const auto& c) { SQLiteTableAttachment::set(c, attachment, key, Blob{9, 9}); },
         [&](const auto& c) {
             EXPECT_EQ(SQLiteTableAttachment::get(c, attachment, key), std::optional<Blob>(original));
         }},
        {"new document", "Korvid.SQLiteTableAttachment",
         [&](const auto& c) { SQLiteTableAttachment::set(c, attachment, newKey, Blob{9, 9}); },
         [&](const auto& c) { EXPECT_FALSE(SQLiteTableAttachment::has(c, attachment, newKey)); }},
        {"blob", kBlobComponent, [&](const auto& c) { SQLiteTableBlob::create(c, blobIdOf(2), kLayout, Blob{7}); },
         [&](const auto& c) { EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM kr_blob"), 1); }},
        {"commit", "Korvid.SQLiteTableCommit",
         [&](const auto& c) { SQLiteTableCommit::createCommitData(c, commit(3)); },
         [&](const auto& c) { EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM kr_commit"), 0); }},
    };
    for (const Case& c : cases) {
        for (bool inTransaction : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (inTransaction ? ", in a transaction" : ", alone"));
            KorvidTest::TempFolder folder;
            // A database file is needed here because the test closes and reopens it; an in-memory
            // database would lose its content on close. Each round gets its own folder and starts
            // from the same state.
            const auto connection = KorvidTest::databaseWithTables(folder / "a.db", false);
            SQLiteTableAttachment::set(connection, attachment, key, original);
            SQLiteTableBlob::create(connection, blobIdOf(1), kLayout, Blob{1});
            if (inTransaction) {
                connection->beginTransaction(TransactionMode::Deferred);
                // Work done earlier in the caller's transaction stays.
                SQLiteTableBlob::create(connection, blobIdOf(9), kLayout, Blob{9});
                // The extra row is deleted again so that the count of 1 expected by the blob case
                // holds both with and without a transaction.
                connection->exec("DELETE FROM kr_blob WHERE identifier='" + blobIdOf(9).encoded() + "'");
            }
            // Armed only after the setup, whose own inserts would otherwise use up the one
            // failure.
            connection->failNextWriteAfterInsert();
            expectError(caught([&] { c.call(connection); }), c.component, "SQLiteErrors", 30,
                        "SQLite function write failed with error injected failure.");
            // The failed call must neither end the caller's transaction nor leave one of its own
            // open.
            EXPECT_EQ(connection->inTransaction(), inTransaction);
            c.check(connection);
            if (inTransaction)
                connection->commit();
            // What the file holds after a reopen, and the connection still works.
            connection->close();
            connection->open(false);
            c.check(connection);
            c.call(connection);
        }
    }
    // Armed once: the next insert goes through.
    const auto connection = memoryDatabase();
    EXPECT_TRUE(SQLiteTableBlob::create(connection, blobIdOf(1), kLayout, Blob{1}));
}

// A document's insert is one statement: a failure inside it (here a trigger
// that aborts once the new row is in) undoes the whole statement, with or
// without the caller's transaction, and the kept statement serves the next
// set.
TEST(StorageSavepoint, FailureInsideTheOneDocumentInsertLeavesNoRow) {
    const UUId attachment = UUId::create();
    const SQLiteTableAttachment::Key key{UUId::create(), UUId::create()};
    const SQLiteTableAttachment::Key newKey{UUId::create(), UUId::create()};
    const Blob original = {1, 2, 3};
    const Blob document = {9, 9, 9, 9};
    struct Case {
        const char* label;
        // A reference to one of the keys above, which outlive the cases.
        const SQLiteTableAttachment::Key& key;
        // What get must return after the failure: the old bytes for a replaced document, nullopt
        // for a new one.
        std::optional<Blob> kept;
    };
    const std::vector<Case> cases = {
        {"document replaced", key, original},
        {"new document", newKey, std::nullopt},
    };
    for (const Case& c : cases) {
        for (bool inTransaction : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (inTransaction ? ", in a transaction" : ", alone"));
            KorvidTest::TempFolder folder;
            const auto connection = KorvidTest::databaseWithTables(folder / "a.db", false);
            SQLiteTableAttachment::set(connection, attachment, key, original);
            // The trigger is created after the original document is in, so that insert passes.
            // Being TEMP, it belongs to this connection and is not written to the file. In SQLite,
            // RAISE(ABORT) undoes the current statement but leaves an open transaction open, which
            // the checks below count on.
            connection->exec("CREATE TEMP TRIGGER refuse AFTER INSERT ON kr_attachment BEGIN SELECT RAISE(ABORT, "
                             "'refused'); END");
            if (inTransaction)
                connection->beginTransaction(TransactionMode::Deferred);
            // The error comes from stepping the statement and not from a later write of bytes,
            // hence a different component than in the test before.
            expectError(caught([&] { SQLiteTableAttachment::set(connection, attachment, c.key, document); }),
                        "Korvid.SQLiteStatement", "SQLiteErrors", 30, "SQLite function step failed with error refused.");
            EXPECT_EQ(connection->inTransaction(), inTransaction);
            EXPECT_EQ(SQLiteTableAttachment::get(connection, attachment, c.key), c.kept);
            // A replace that had deleted the old row without restoring it would give 0, and a new
            // row left behind would give 2.
            EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_attachment"), 1);
            if (inTransaction)
                connection->commit();
            connection->exec("DROP TRIGGER refuse");
            EXPECT_TRUE(SQLiteTableAttachment::set(connection, attachment, c.key, document));
            connection->close();
            connection->open(false);
            EXPECT_EQ(SQLiteTableAttachment::get(connection, attachment, c.key), std::optional<Blob>(document));
        }
    }
}

// A row too big for a plain UPDATE is moved (frozen, or closed under the
// blob's id) through a zero blob with its bytes written back; inside the
// caller's transaction that runs with no savepoint. A failure once the row
// is zeroed leaves it as it was: alone, the move's own transaction goes;
// inside the caller's, that whole transaction is rolled back, saying so.
TEST(StorageSavepoint, AFailedMoveOfABigRowLeavesItAsItWas) {
    // The cast comes before the shift so that the arithmetic is done in 64 bits. The result,
    // 67112960, is far below the default chunk size, so the blob stays in a single row.
    const uint64_t size = (uint64_t(64) << 20) + 4096;
    const Blob bytes = counting(size);
    const BlobId id(kLayout, bytes);
    const std::string injected = "SQLite function write failed with error injected failure.";
    // A stream's close alone takes the freeze's way.
    for (const bool stream : {false, true}) {
        for (const bool inTransaction : {false, true}) {
            if (stream && !inTransaction)
                continue;
            SCOPED_TRACE(std::string(stream ? "stream close" : "freeze") + (inTransaction ? ", in a transaction" : ", alone"));
            KorvidTest::TempFolder folder;
            const auto connection = KorvidTest::databaseWithTables(folder / "a.db", false);
            // What the file holds is read back before any other connection
            // looks: its syncs only cost time here.
            connection->setPragma("synchronous", "OFF");
            // Declared outside the branch because the move below needs it; it is set only when the
            // round uses a stream.
            UUId streamId;
            if (stream) {
                streamId = SQLiteTableBlob::streamCreate(connection, kLayout, size);
                SQLiteTableBlob::streamWrite(connection, streamId, bytes.data(), size, 0);
            } else {
                ASSERT_TRUE(SQLiteTableBlob::createZero(connection, id, kLayout, size));
                SQLiteTableBlob::write(connection, id, bytes.data(), size, 0);
            }
            // Runs twice in each round, first to fail and then to succeed, so the failed run must
            // leave everything the second one needs.
            const auto move = [&] {
                if (stream)
                    SQLiteTableBlob::streamClose(connection, streamId, id);
                else
                    SQLiteTableBlob::freeze(connection, id);
            };
            // The bytes were written before this transaction begins. Rolling the whole of it back
            // therefore undoes the move alone and not the filled row.
            if (inTransaction)
                connection->beginTransaction(TransactionMode::Deferred);
            connection->failNextWriteAfterInsert();
            expectError(caught(move), kBlobComponent, "SQLiteErrors", 30,
                        injected + (inTransaction ? " The transaction was rolled back." : ""));
            // In contrast to a failed insert, which keeps the caller's transaction, no transaction
            // is left here in either mode.
            EXPECT_FALSE(connection->inTransaction());
            if (inTransaction) {
                // The connection still reports that it rolled back by itself. The caller's own
                // rollback is accepted although no transaction is open, and the connection is used
                // normally after it.
                EXPECT_TRUE(connection->rolledBack());
                connection->rollback();
            }
            // Unmoved, with its bytes: moved now, they read back.
            EXPECT_FALSE(SQLiteTableBlob::info(connection, id));
            move();
            // read refuses an unfrozen blob, so this one line shows both that the move completed
            // and that no byte was lost on the way.
            EXPECT_EQ(readRange(connection, id, size, 0), bytes);
        }
    }
}

} // namespace KORVID_UNITY_ID
