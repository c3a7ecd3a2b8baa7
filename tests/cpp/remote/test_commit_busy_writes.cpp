// A write that fails on a busy file, on a local connection and through a
// server: it leaves no transaction open, the next write is durable, and
// the file is not left locked.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_Socket.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteErrors.h"

#include "Korvid_TestBusyTimeout.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestSockets.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"
#include "remote/support/Korvid_TestStorageTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;

namespace {

// What a case writes: a commit on the root, or a blob; each call writes
// something new. Answers how to find it again in an open database.
using BusyWrite = std::function<std::function<bool(CommitDatabase&)>(KorvidTest::CommitFixture&, int)>;

} // namespace

// Another connection holds a read lock while the write commits: the write
// fails busy within the short timeout, and once the lock is gone the next
// write is acknowledged, no transaction is left open on the writer, a
// fresh connection takes the write lock at once, and after the writer
// closes a reopened file holds the second write but not the first.
TEST(CommitBusyWrites, AWriteThatFailsBusyLeavesNoTransactionAndTheNextIsDurable) {
    const BusyWrite commit = [](KorvidTest::CommitFixture& f, int n) -> std::function<bool(CommitDatabase&)> {
        const CommitId id = f.setText("root", "write " + std::to_string(n), 2, std::to_string(n));
        return [id](CommitDatabase& d) { return d.commitExists(id); };
    };
    const BusyWrite blob = [](KorvidTest::CommitFixture& f, int n) -> std::function<bool(CommitDatabase&)> {
        const BlobId id = f.database->createBlob(KorvidTest::kTableLayout, KorvidTest::blobOf("blob " + std::to_string(n)));
        return [id](CommitDatabase& d) { return d.blobInfo(id) != nullptr; };
    };
    const struct {
        const char* name;
        bool served;
        BusyWrite write;
    } cases[] = {
        {"a local commit", false, commit},
        {"a local blob", false, blob},
        {"a served commit", true, commit},
        {"a served blob", true, blob},
    };
    const KorvidTest::BusyTimeoutScope quick(50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KorvidTest::TempFolder folder;
        const auto path = folder.path() / "c.kcdb";
        CommitId root;
        {
            KorvidTest::CommitFixture made(CommitDatabase::create(path, ""));
            root = made.setText("", "root", 1, "root");
        }
        std::unique_ptr<KorvidTest::TestCommitServer> server;
        std::shared_ptr<CommitDatabase> writer;
        if (c.served) {
            server = std::make_unique<KorvidTest::TestCommitServer>(
                path, Socket::createPassiveLocal(folder.file("s")), true);
            writer = CommitDatabase::connectLocal(folder.file("s"));
        } else {
            writer = CommitDatabase::open(path, false);
        }
        KorvidTest::CommitFixture fixture(writer);
        fixture.named("root", root);

        const auto holder = CommitDatabase::open(path, false);
        holder->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
        EXPECT_EQ(holder->commitIds().size(), 1u);
        const Error busy = caught([&] { c.write(fixture, 1); });
        EXPECT_EQ(busy.domain(), "SQLiteErrors");
        EXPECT_EQ(busy.code(), static_cast<int64_t>(SQLiteErrors::Code::databaseBusy)) << busy.what();
        holder->commitDatabasing()->commit();

        const auto found = c.write(fixture, 2);
        EXPECT_TRUE(found(*writer));
        EXPECT_FALSE(writer->commitDatabasing()->inTransaction());
        EXPECT_NO_THROW({
            const auto other = SQLite::make(path);
            other->open(false, 0);
            other->beginTransaction(TransactionMode::Exclusive);
            other->rollback();
        });
        writer->close();
        writer.reset();
        if (server)
            server->stop();
        const auto reopened = CommitDatabase::open(path, false);
        EXPECT_TRUE(found(*reopened));
        // The root and the second write: nothing of the first.
        EXPECT_EQ(reopened->commitIds().size() + reopened->blobIds().size(), 2u);
    }
}

} // namespace KORVID_UNITY_ID
