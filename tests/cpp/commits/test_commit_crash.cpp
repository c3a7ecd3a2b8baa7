// Tests of commit databases whose committing or fetching child is killed:
// reopened, they hold only whole commits, and no row of a blob under way.
#include "Korvid_BlobId.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseHelper.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_Logging.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_ValueBlobId.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestStorage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::CommitFixture;
using KorvidTest::TempFolder;

namespace {

// Kills of the default suite; KORVID_COMMIT_CRASH_KILLS asks for more.
int killCount() {
    const char* asked = std::getenv("KORVID_COMMIT_CRASH_KILLS");
    return asked ? std::max(50, std::atoi(asked)) : 50;
}

// The child's work until it is killed: commits of a note that refers to a
// blob stored just before, every seventh on the first commit (a new head),
// a Disable commit now and then, and every twentieth round the reduction
// of all heads in one transaction. One byte to `progress` after each
// commit of mutations.
[[noreturn]] void commitUntilKilled(const std::filesystem::path& path, int seed, int progress) {
    try {
        CommitFixture f(CommitDatabase::open(path, false));
        std::mt19937 random(seed);
        for (int i = 0;; ++i) {
            const std::optional<CommitId> last = f.database->lastCommitId();
            const CommitId parent = last && i % 7 != 6 ? *last : f.database->firstCommitId().value_or(CommitId());
            const std::string text = "round " + std::to_string(seed) + "." + std::to_string(i);
            const BlobId picture = f.database->createBlob(BlobLayout(), Blob(100 + random() % 5000, uint8_t(i)));
            auto note = f.note(text);
            note->set("picture", ValueBlobId::make(picture));
            auto state = CommitMutableState::make(CommitState::make(parent, f.database->definitions(), {}));
            state->set(f.notes, f.key(uint8_t(1 + i % 50)), note);
            state->set(f.texts, f.key(uint8_t(1 + i % 50)), CommitFixture::text(text));
            const CommitId made = f.database->commitMutations(text, state);
            (void)!::write(progress, "c", 1);
            if (i % 5 == 4)
                f.database->disableCommit("off", made, parent.isValid() ? parent : made);
            if (i % 20 == 19)
                CommitDatabaseHelper::reduceHeads(f.database);
        }
    } catch (...) {
        ::_exit(3);
    }
}

// One byte to `progress` for each piece a sync writes.
class PieceReports : public Logging {
public:
    explicit PieceReports(int progress) : _progress(progress) {}
    void log(uint8_t, const std::string& message) override {
        if (message.find("write  blob") != std::string::npos)
            (void)!::write(_progress, "p", 1);
    }

private:
    int _progress;
};

// The child's work until it is killed: a fetch of `source` into `target`,
// in pieces of `piece` bytes, then a wait.
[[noreturn]] void fetchUntilKilled(const std::filesystem::path& source, const std::filesystem::path& target,
                                   uint64_t piece, int progress) {
    try {
        const auto from = CommitDatabase::open(source, true);
        const auto into = CommitDatabase::open(target, false);
        CommitSynchronizer::make(from->commitDatabasing(), into->commitDatabasing(), CommitSynchronizer::Mode::Fetch,
                                 piece)
            ->sync(std::make_shared<PieceReports>(progress));
        for (;;)
            ::pause();
    } catch (...) {
        ::_exit(3);
    }
}

int64_t unfrozenRows(const CommitDatabase& database) {
    const auto& sqlite = std::static_pointer_cast<CommitDatabaseSQLite>(database.commitDatabasing())->sqlite();
    SQLiteStatement statement(sqlite->handle());
    statement.prepare("SELECT COUNT(*) FROM kr_blob WHERE frozen=0");
    return statement.step() ? statement.columnInt64(0) : -1;
}

std::string integrity(const CommitDatabase& database) {
    const auto& sqlite = std::static_pointer_cast<CommitDatabaseSQLite>(database.commitDatabasing())->sqlite();
    SQLiteStatement statement(sqlite->handle());
    statement.prepare("PRAGMA integrity_check");
    return statement.step() ? statement.columnText(0) : "";
}

} // namespace

// A child committing in a loop is killed at random points. After each kill
// the file opens, every stored commit verifies against its id, the state of
// every head builds and reads, every blob its documents use is stored, and
// every commit the child finished is there.
TEST(CommitCrash, KilledCommitterLeavesWholeCommits) {
    TempFolder folder;
    const auto path = folder / "crash.db";
    {
        CommitFixture f(CommitDatabase::create(path, ""));
        f.setText("", "first", 1, "first");
    }
    std::mt19937 random(20261216);
    std::size_t stored = 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    const int kills = killCount();
    for (int kill = 0; kill < kills && std::chrono::steady_clock::now() < deadline; ++kill) {
        SCOPED_TRACE(kill);
        // Once the child has made a commit, killed at a random point of a
        // later one.
        const auto child = KorvidTest::killWhileWriting(
            [&](int progress) { commitUntilKilled(path, kill, progress); }, random, 20000);
        ASSERT_TRUE(child.killed) << "the committer stopped on its own";
        const auto finished = static_cast<std::size_t>(child.reported);

        const auto database = CommitDatabase::open(path, false);
        ASSERT_EQ(integrity(*database), "ok");
        const std::set<CommitId> ids = database->commitIds();
        // Each finished commit of mutations is there (with its Disable
        // commits and merges, perhaps more).
        ASSERT_GE(ids.size(), stored + finished);
        stored = ids.size();
        for (const CommitId& id : ids)
            ASSERT_EQ(database->commit(id)->header()->commitId(), id);
        for (const CommitId& head : database->headCommitIds()) {
            const auto state = CommitStateBuilder::state(database, head);
            for (const auto& attachment : state->definitions()->attachments()) {
                const auto keys = state->keys(attachment);
                for (const auto& key : keys->elements())
                    ASSERT_FALSE(state->get(attachment, ValueKey::cast(key))->isNil());
            }
            for (const BlobId& blob : BlobId::collectFromCommitState(state))
                ASSERT_NE(database->blobInfo(blob), nullptr) << blob.encoded();
        }
    }
    EXPECT_GT(stored, 50u);
}

// A child fetching one commit with a blob of 32 MiB, copied alone in
// pieces, is killed at random points once it writes the first piece: each
// reopened target passes the integrity check and holds no row of the blob
// unless the commit came whole with it; stopped midway, its file has given
// the reservation back.
TEST(CommitCrash, KilledFetchLeavesNoReservation) {
    TempFolder folder;
    constexpr uint64_t kBlob = 32 << 20, kPiece = 64 << 10;
    const auto source = folder / "source.db";
    BlobId picture;
    {
        CommitFixture f(CommitDatabase::create(source, ""));
        Blob bytes(kBlob);
        for (uint64_t i = 0; i < kBlob; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7);
        picture = f.database->createBlob(BlobLayout(), bytes);
        f.mutate("", "pictured", [&](CommitMutableState& s) {
            auto note = f.note("pictured");
            note->set("picture", ValueBlobId::make(picture));
            s.set(f.notes, f.key(1), note);
        });
    }
    std::mt19937 random(20261218);
    int midway = 0;
    for (int kill = 0; kill < 10; ++kill) {
        SCOPED_TRACE(kill);
        const auto target = folder / ("target" + std::to_string(kill) + ".db");
        CommitDatabase::create(target, "")->close();
        const auto child = KorvidTest::killWhileWriting(
            [&](int progress) { fetchUntilKilled(source, target, kPiece, progress); }, random, 10000);
        ASSERT_TRUE(child.killed) << "the fetch failed";
        const auto database = CommitDatabase::open(target, false);
        ASSERT_EQ(integrity(*database), "ok");
        EXPECT_EQ(unfrozenRows(*database), 0);
        if (database->commitIds().empty()) {
            ++midway;
            EXPECT_EQ(database->blobIds(), std::set<BlobId>{});
            EXPECT_LT(std::filesystem::file_size(target), kBlob / 4);
        } else {
            EXPECT_EQ(database->blobIds(), std::set<BlobId>{picture});
        }
    }
    EXPECT_GT(midway, 0);
}

} // namespace KORVID_UNITY_ID
