// Reservations bounded by the space free, written whole or not at all, and
// given back when the stream that made them has no live writer.
#include "Korvid_BlobStream.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_Error.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteTableBlob.h"

#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace KORVID_UNITY_ID {

using KorvidTest::caught;

using namespace Korvid;
using KorvidTest::scalar;
using KorvidTest::TempFolder;

namespace {

// One unsigned char per element, so the sizes in these tests can be any number of bytes.
const BlobLayout kBytes(BlobLayout::DataType::UChar, 1);

// Counts f_bavail, the blocks open to unprivileged users, in units of f_frsize. If statvfs fails,
// the test is marked as failed and the zeroed struct gives 0.
uint64_t diskFree(const std::filesystem::path& path) {
    struct statvfs stats {};
    EXPECT_EQ(::statvfs(path.c_str(), &stats), 0);
    return static_cast<uint64_t>(stats.f_bavail) * stats.f_frsize;
}

// MemAvailable is the kernel's estimate, in kB, of what can be used without swapping. The 13
// characters cut off are the label with its colon. A system without this line fails the test
// instead of passing with a made-up number.
uint64_t memoryFree() {
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);)
        if (line.rfind("MemAvailable:", 0) == 0)
            return std::stoull(line.substr(13)) * 1024;
    ADD_FAILURE() << "no MemAvailable";
    return 0;
}

// An open stream is stored under an identifier starting with "sid-". Once closed into a blob its
// row no longer matches, so this counts the streams still open, one for each row they have.
int64_t streamRows(const std::shared_ptr<SQLite>& connection) {
    return scalar(connection, "SELECT COUNT(*) FROM kr_blob WHERE identifier LIKE 'sid-%'");
}

// The owner table may be missing from a file, and selecting from it would then fail, so its
// absence counts as no owners.
int64_t ownerRows(const std::shared_ptr<SQLite>& connection) {
    if (connection->tables().count("kr_stream") == 0)
        return 0;
    return scalar(connection, "SELECT COUNT(*) FROM kr_stream");
}

// The connection of a file opened as the databases open it for writing.
std::shared_ptr<SQLite> reopened(const std::filesystem::path& path) { return SQLiteHelper::open(path, false); }

// Makes an id straight from bytes instead of from content, which is enough for zero blobs whose
// content is not checked. Numbers from 0 to 255 give different ids, since only the low eight bits
// of i are kept.
BlobId blobNumbered(int i) {
    BlobId::Bytes bytes{};
    bytes[0] = static_cast<uint8_t>(i);
    bytes[19] = 1;
    return BlobId(bytes);
}

// Byte i is seed * 31 + i * 7, cut to eight bits: seed 1 starts 31, 38, 45. Neighbouring bytes
// differ, so pieces appended in the wrong place or order change the result, and different seeds
// give the tests different blobs.
Blob patterned(int seed, std::size_t size) {
    Blob bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed * 31 + i * 7);
    return bytes;
}

} // namespace

// A reservation above what the file system (or, in memory, the machine) has
// free is refused at once, in both kinds of database, and leaves no row;
// sizes above the largest database or a signed size meet their own bounds.
TEST(StorageReservation, AboveTheSpaceFreeIsRefusedBeforeAnyRow) {
    TempFolder folder;
    struct Kind {
        const char* name;
        // The database object is dropped as soon as it has handed over its connection, which lives
        // on through the shared pointer returned.
        std::function<std::shared_ptr<SQLite>()> open;
        bool inMemory;
    };
    // Numbers the files so that every open gets a new one. Each kind is opened once per operation,
    // which gives f1, f2, c3 and c4, and the row counts below can start from zero.
    int made = 0;
    const Kind kinds[] = {
        {"flat file", [&] { return DatabaseSQLite::create(folder / ("f" + std::to_string(++made)), "")->sqlite(); },
         false},
        {"flat in memory", [] { return DatabaseSQLite::createInMemory()->sqlite(); }, true},
        {"commit file",
         [&] { return CommitDatabaseSQLite::create(folder / ("c" + std::to_string(++made)), "")->sqlite(); }, false},
        {"commit in memory", [] { return CommitDatabaseSQLite::createInMemory()->sqlite(); }, true},
    };
    const struct {
        const char* name;
        // Puts both ways of reserving behind one signature. Their results are dropped, as these
        // calls are expected to throw.
        std::function<void(const std::shared_ptr<SQLite>&, uint64_t)> reserve;
        const char* operation;
    } operations[] = {
        {"zero blob",
         [](const auto& c, uint64_t size) { SQLiteTableBlob::createZero(c, blobNumbered(1), kBytes, size); },
         "createZero"},
        {"stream", [](const auto& c, uint64_t size) { SQLiteTableBlob::streamCreate(c, kBytes, size); },
         "streamCreate"},
    };
    for (const auto& kind : kinds) {
        for (const auto& operation : operations) {
            SCOPED_TRACE(std::string(kind.name) + ", " + operation.name);
            const auto connection = kind.open();
            // Read again for each pair, after the connection is open, because the space free
            // changes while the test runs. Databases in memory are measured against the machine's
            // memory, the others against the file system of the folder.
            const uint64_t free = kind.inMemory ? memoryFree() : diskFree(folder.path());
            const struct {
                uint64_t size;
                int64_t code;
                std::string message;
            } sizes[] = {
                // Just above what is free (it moves a little between the two
                // readings: only the size is matched exactly).
                {free + (uint64_t(1) << 30), 41,
                 "the reservation of " + std::to_string(free + (uint64_t(1) << 30)) + " bytes for "},
                {uint64_t(1) << 40, 41, "the reservation of 1099511627776 bytes for "},
                {uint64_t(1) << 62, 40, "4611686018427387904 is greater than "},
                {~uint64_t(0), 40, "18446744073709551615 is greater than 9223372036854775807 for int64"},
            };
            for (const auto& size : sizes) {
                SCOPED_TRACE(size.size);
                // With 2 TiB free, a reservation of 2^40 bytes would fit and really be made, so it
                // is passed over. The first size is 1 GiB above the reading and the margin here is
                // half of that, so that case always runs.
                if (size.code == 41 && size.size <= free + (uint64_t(1) << 29))
                    continue; // a machine with that much free: nothing to refuse
                // A second is plenty for a comparison of numbers but not for writing such sizes,
                // so the time shows that the refusal comes before the work.
                const auto started = std::chrono::steady_clock::now();
                const Error e = caught([&] { operation.reserve(connection, size.size); });
                EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
                EXPECT_EQ(e.component(), "Korvid.SQLiteTableBlob ");
                EXPECT_EQ(e.domain(), "SQLiteTableBlobErrors");
                EXPECT_EQ(e.code(), size.code) << e.message();
                // rfind with position 0 matches at the start alone, so the message has to begin
                // with this text.
                EXPECT_EQ(e.message().rfind(size.message, 0), 0u) << e.message();
                if (size.code == 41) {
                    // The space free, in decimal, and the operation.
                    const std::string tail = e.message().substr(e.message().find(" is larger than the ") + 20);
                    // The 20 skipped characters are the length of " is larger than the ", so the
                    // tail starts at the number. It is split at its first blank: the digits must
                    // be above zero, and the rest must name the operation that refused.
                    EXPECT_EQ(tail.substr(tail.find(' ')), std::string(" bytes free [") + operation.operation + "].");
                    EXPECT_GT(std::stoull(tail.substr(0, tail.find(' '))), 0u);
                }
                // Checked after each refusal and not once at the end, so a row or transaction left
                // behind is reported under the size that caused it.
                EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_blob"), 0);
                EXPECT_FALSE(connection->inTransaction());
            }
            // What fits is reserved as before.
            const UUId stream = SQLiteTableBlob::streamCreate(connection, kBytes, 3 << 20);
            // 3 << 20 is 3145728 bytes. The lengths are summed because one reservation may be
            // spread over several rows.
            EXPECT_EQ(scalar(connection, "SELECT SUM(length(data)) FROM kr_blob"), 3 << 20);
            SQLiteTableBlob::streamDelete(connection, stream);
            // The sum below is 3 MiB again and not 6, which also shows that deleting the stream
            // gave its rows back.
            EXPECT_TRUE(SQLiteTableBlob::createZero(connection, blobNumbered(2), kBytes, 3 << 20));
            EXPECT_EQ(scalar(connection, "SELECT SUM(length(data)) FROM kr_blob"), 3 << 20);
        }
    }
}

// The rows of one reservation go in one savepoint: a file-size limit met
// midway leaves none of them, alone or inside the caller's transaction.
TEST(StorageReservation, AFileSizeLimitMidwayLeavesNoRowOfIt) {
    TempFolder folder;
    const auto path = folder / "limited.db";
    // With chunks of 256 KiB, the reservations of 2 MiB take eight, while the limit set below
    // leaves room for two whole ones. The failure therefore falls after some rows have been
    // written, which is the case to be tested.
    const KorvidTest::ChunkSizeScope chunks(256 * 1024);
    {
        // The blob of 100 bytes is the row that has to outlive the failures. The connection is
        // closed at the end of the block, before the file is measured and before the fork.
        const auto connection = KorvidTest::databaseWithTables(path, false);
        SQLiteTableBlob::createZero(connection, blobNumbered(1), kBytes, 100);
    }
    const auto limit = std::filesystem::file_size(path) + 600 * 1024;
    // The limit is set in a child because it holds for the whole process, and lowering the hard
    // limit cannot be undone without privilege. SIGXFSZ has to be ignored first: by default it
    // would end the child at the limit, whereas ignored it lets the write fail with an error that
    // SQLite can report.
    const auto outcome = KorvidTest::runInChild([&](std::string& report) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const auto connection = SQLite::make(path);
        connection->open(false);
        const struct {
            const char* name;
            std::function<void()> reserve;
        } reservations[] = {
            {"zero blob", [&] { SQLiteTableBlob::createZero(connection, blobNumbered(2), kBytes, 2 << 20); }},
            {"stream", [&] { SQLiteTableBlob::streamCreate(connection, kBytes, 2 << 20); }},
        };
        // Becomes 10 as soon as one reservation goes through, which means that the limit was not
        // met.
        int code = 0;
        for (const auto& r : reservations) {
            // Without a transaction the reservation has to undo itself; within one it must fail
            // without keeping part of its rows in the caller's work.
            for (const bool inTransaction : {false, true}) {
                try {
                    if (inTransaction)
                        connection->beginTransaction(TransactionMode::Immediate);
                    r.reserve();
                    if (inTransaction)
                        connection->commit();
                    code = 10;
                } catch (const Error& e) {
                    report += std::string(r.name) + (inTransaction ? " in a transaction" : "") + ": " +
                              std::to_string(e.code()) + "\n";
                    // SQLite may end a transaction by itself on some write errors, so the rollback
                    // is made only if one is still open. Either way the next reservation starts
                    // outside a transaction.
                    if (connection->inTransaction())
                        connection->rollback();
                }
            }
        }
        return code;
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0) << outcome.report;
    EXPECT_EQ(outcome.report,
              "zero blob: 30\nzero blob in a transaction: 30\nstream: 30\nstream in a transaction: 30\n");
    // The parent has no file-size limit, so it can open the file normally. The single row left is
    // the blob of 100 bytes.
    const auto connection = reopened(path);
    EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM kr_blob"), 1);
    EXPECT_EQ(ownerRows(connection), 0);
}

// The streams a connection leaves open go with it, however it is closed;
// what it closed into a blob stays.
TEST(StorageStreamOwner, ClosingTheConnectionDeletesItsOpenStreams) {
    TempFolder folder;
    const Blob kept = patterned(1, 5000);
    const struct {
        const char* name;
        // Takes the shared pointer by reference, so that the "dropped" case can release the last
        // owner itself; with a copy the database would stay alive.
        std::function<void(std::shared_ptr<Database>&)> end;
    } endings[] = {
        {"close", [](auto& database) { database->close(); }},
        {"dropped", [](auto& database) { database.reset(); }},
        {"closed in a transaction",
         [](auto& database) {
             // The earlier work is already committed. This second transaction is there so that
             // close meets one still open and has to delete the streams all the same.
             database->beginTransaction(TransactionMode::Deferred);
             database->close();
         }},
    };
    int made = 0;
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        const auto path = folder / ("d" + std::to_string(++made));
        BlobId keptId;
        {
            auto database = Database::create(path, "");
            database->beginTransaction(TransactionMode::Immediate);
            // This stream gets exactly the 5000 bytes it reserved and is closed into a blob, so it
            // must survive the ending.
            const auto closed = database->blobStreamCreate(kBytes, kept.size());
            database->blobStreamAppend(closed, kept.data(), kept.size());
            keptId = database->blobStreamClose(closed);
            // Two streams stay open: this one with 1000 of its 1048576 bytes written, and the next
            // with none, so both a begun and an untouched stream have to go.
            const auto open = database->blobStreamCreate(kBytes, 1 << 20);
            database->blobStreamAppend(open, kept.data(), 1000);
            database->blobStreamCreate(kBytes, 1 << 20);
            database->commit();
            // Three streams were created and two are counted, since the closed one has become a
            // blob. This also proves that there is something to delete before the ending runs.
            EXPECT_EQ(streamRows(std::static_pointer_cast<DatabaseSQLite>(database->databasing())->sqlite()), 2);
            ending.end(database);
        }
        const auto connection = SQLite::make(path);
        // Opened for reading on purpose. Opening for writing deletes ownerless leftovers itself,
        // as the test of killed writers shows, and would hide an ending that had left them.
        connection->open(true);
        EXPECT_EQ(streamRows(connection), 0);
        EXPECT_EQ(ownerRows(connection), 0);
        const auto database = Database::open(path, true);
        EXPECT_EQ(database->blob(keptId), std::optional<Blob>(kept));
    }
    // The commit database's connection too.
    const auto path = folder / "commits";
    {
        // The commit database is used without an explicit transaction here, and its stream row is
        // visible at once.
        const auto database = CommitDatabaseSQLite::create(path, "");
        database->blobStreamCreate(kBytes, 1 << 20);
        EXPECT_EQ(streamRows(database->sqlite()), 1);
        database->close();
    }
    EXPECT_EQ(streamRows(reopened(path)), 0);
}

// A stream another live connection writes is never touched: not by an open
// for writing in the same process, nor in another; once its writer is
// killed, the next open for writing (not one for reading) deletes it.
TEST(StorageStreamOwner, ALiveWritersStreamIsKeptAndAKilledOnesIsReclaimed) {
    TempFolder folder;
    const auto path = folder / "owned.db";
    const Blob bytes = patterned(2, 300000);
    {
        auto database = Database::create(path, "");
        database->beginTransaction(TransactionMode::Immediate);
        // The stream is committed half written, so that other connections can see its row while
        // this one still means to go on with it.
        const auto stream = database->blobStreamCreate(kBytes, bytes.size());
        database->blobStreamAppend(stream, bytes.data(), 1000);
        database->commit();
        // Another connection of this process opens the file for writing.
        EXPECT_EQ(streamRows(reopened(path)), 1);
        // Closing a connection deletes its own streams, so this also checks that it leaves those
        // of others alone.
        Database::open(path, false)->close();
        database->beginTransaction(TransactionMode::Immediate);
        // Goes on at byte 1000 with the remaining 299000. Had one of the other opens deleted the
        // row, this append could not complete the blob compared below.
        database->blobStreamAppend(stream, bytes.data() + 1000, bytes.size() - 1000);
        const BlobId id = database->blobStreamClose(stream);
        database->commit();
        EXPECT_EQ(database->blob(id), std::optional<Blob>(bytes));
    }

    // Another process: it reports once its stream is committed, then waits.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The block above has closed its database, so the child inherits no open connection and opens
    // the file for itself.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        // The child must not return into the test runner. Exceptions are swallowed here, and it
        // leaves through _exit, which skips the exit handlers inherited from the parent. The
        // database stays in scope during the pause, so its stream still has a live writer.
        try {
            auto database = Database::open(path, false);
            database->beginTransaction(TransactionMode::Immediate);
            database->blobStreamCreate(kBytes, 1 << 20);
            database->commit();
            (void)!::write(ready[1], "r", 1);
            ::pause();
        } catch (...) {
        }
        ::_exit(3);
    }
    ::close(ready[1]);
    char signal = 0;
    // Waits at most five seconds. Because the parent has closed its writing end, a child that dies
    // early closes the pipe: poll then returns, read gives 0 instead of 1, and the test stops
    // instead of hanging.
    pollfd wait{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 5000), 1);
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    // Opened for writing twice, so that a first open which disturbed the owner's mark would show
    // up in the second.
    EXPECT_EQ(streamRows(reopened(path)), 1);
    EXPECT_EQ(streamRows(reopened(path)), 1);
    ::kill(child, SIGKILL);
    // SIGKILL gives the child no chance to close its database. Waiting for it makes sure that the
    // process is gone before the file is opened again, so its ownership has ended.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    {
        // A reader cannot change the file, so the dead writer's row is still there.
        const auto reader = SQLite::make(path);
        reader->open(true);
        EXPECT_EQ(streamRows(reader), 1);
    }
    const auto connection = reopened(path);
    EXPECT_EQ(streamRows(connection), 0);
    EXPECT_EQ(ownerRows(connection), 0);
}

// A file written before streams had owners: its stream rows have none, are
// left as they are (their writer cannot be told), and the file opens.
TEST(StorageStreamOwner, StreamRowsWithoutAnOwnerAreLeftAlone) {
    TempFolder folder;
    const auto path = folder / "older.db";
    {
        // The row is inserted by plain SQL, since the stream calls would record an owner. It holds
        // three bytes, from 0 to an inclusive end of 2, and is marked as a stream not yet frozen.
        const auto database = DatabaseSQLite::create(path, "");
        database->sqlite()->exec("INSERT INTO kr_blob (identifier, layout, size, start, end, frozen, stream, data) "
                                 "VALUES ('sid-00000000-0000-0000-0000-000000000001', 'uchar-1', 3, 0, 2, 0, 1, "
                                 "zeroblob(3))");
    }
    // Opened for writing, the mode that deletes the streams of dead writers, so the row is kept
    // because it has no owner and not because the file could not be changed.
    const auto database = DatabaseSQLite::open(path, false);
    EXPECT_EQ(streamRows(database->sqlite()), 1);
    // The open has not added the owner table either.
    EXPECT_EQ(database->sqlite()->tables().count("kr_stream"), 0u);
}

// Writers killed mid-stream, each time at another point: every reopen for
// writing leaves no stream row, and the blobs frozen before still verify.
TEST(StorageStreamOwner, TwentyKilledWritersLeaveNoStreamRow) {
    TempFolder folder;
    const auto path = folder / "killed.db";
    Database::create(path, "")->close();
    // A fixed seed gives the same sequence of random numbers in every run.
    std::mt19937 random(35);
    std::set<BlobId> frozen;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Size and content both change with the round, from 20000 bytes to 39000, so each round
        // freezes a different blob and the set grows by one.
        const Blob whole = patterned(round, 20000 + round * 1000);
        // Worked out here from layout and content, without asking the child, which is killed and
        // cannot report it.
        const BlobId expected(kBytes, whole);
        const auto outcome = KorvidTest::killWhileWriting(
            [&](int progress) {
                try {
                    auto database = Database::open(path, false);
                    // One blob frozen whole, then a stream written until killed.
                    database->beginTransaction(TransactionMode::Immediate);
                    // This blob is committed before the first progress byte is written, so it
                    // belongs to what must survive the kill.
                    const auto first = database->blobStreamCreate(kBytes, whole.size());
                    database->blobStreamAppend(first, whole.data(), whole.size());
                    database->blobStreamClose(first);
                    database->commit();
                    const Blob piece(4096, static_cast<uint8_t>(round));
                    for (;;) {
                        database->beginTransaction(TransactionMode::Immediate);
                        // Each pass leaves its stream open and starts another, so a writer can die
                        // owning several.
                        const auto stream = database->blobStreamCreate(kBytes, 1 << 20);
                        database->commit();
                        // 64 pieces of 4096 bytes are 262144, a quarter of the 1 MiB reserved. No
                        // stream is ever complete, wherever the kill falls.
                        for (int i = 0; i < 64; ++i) {
                            database->beginTransaction(TransactionMode::Immediate);
                            database->blobStreamAppend(stream, piece.data(), piece.size());
                            // The progress byte follows the commit, so what it announces is
                            // already in the file.
                            database->commit();
                            (void)!::write(progress, "p", 1);
                        }
                    }
                } catch (...) {
                    ::_exit(3);
                }
            },
            random, 20000);
        // Tells a writer that was killed from one that failed and left through _exit(3); the
        // latter would not test the recovery.
        ASSERT_TRUE(outcome.killed);
        frozen.insert(expected);
        // This open for writing does the reclaiming, and the checks that follow look at its
        // result. The integrity check answers with the single row "ok" when it finds nothing
        // wrong.
        const auto connection = reopened(path);
        EXPECT_EQ(connection->getPragma("integrity_check"), std::vector<std::string>{"ok"});
        EXPECT_EQ(streamRows(connection), 0);
        EXPECT_EQ(ownerRows(connection), 0);
    }
    const auto database = Database::open(path, true);
    // Compares the whole set: no frozen blob is missing, and no half-written stream has turned
    // into a blob.
    EXPECT_EQ(database->blobIds(), frozen);
    for (const BlobId& id : frozen) {
        const auto bytes = database->blob(id);
        ASSERT_TRUE(bytes);
        // The id is computed again from the bytes read, so a changed byte would show even though
        // the row is still found.
        EXPECT_EQ(BlobId(kBytes, *bytes), id);
    }
}

} // namespace KORVID_UNITY_ID
