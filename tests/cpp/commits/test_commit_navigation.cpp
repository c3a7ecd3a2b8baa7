#include "Korvid_CommitDatabaseHelper.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_SQLite.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;

namespace {
const std::string kComponent = "Korvid.CommitDatabaseHelper";
}

TEST(CommitDatabaseHelper, ReduceThreeHeads) {
    CommitFixture f;
    f.setText("", "root", 1, "r");
    f.setText("root", "h1", 1, "1");
    f.setText("root", "h2", 2, "2");
    f.setText("root", "h3", 3, "3");
    std::vector<CommitId> others{f["h2"], f["h3"]};
    std::sort(others.begin(), others.end());
    const auto reduced = CommitDatabaseHelper::reduceHeads(f.database, f["h1"]);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(f.database->headCommitIds(), std::set<CommitId>{*reduced});
    EXPECT_EQ(f.database->commitIds().size(), 6u);
    // The second merge, of the greater head, is on the first.
    const auto second = f.database->commitHeader(*reduced);
    EXPECT_EQ(second->commitType(), CommitType::Merge);
    EXPECT_EQ(second->label(), "merge of " + others[1].encoded());
    EXPECT_EQ(second->targetCommitId(), others[1]);
    const auto first = f.database->commitHeader(second->parentCommitId());
    EXPECT_EQ(first->label(), "merge of " + others[0].encoded());
    EXPECT_EQ(first->parentCommitId(), f["h1"]);
    EXPECT_EQ(first->targetCommitId(), others[0]);
    EXPECT_FALSE(f.database->commitDatabasing()->inTransaction());
    const auto state = CommitStateBuilder::state(f.database, *reduced);
    EXPECT_EQ(f.textAt(*state, 1), "1");
    EXPECT_EQ(f.textAt(*state, 3), "3");
}

TEST(CommitDatabaseHelper, NothingToReduce) {
    CommitFixture f;
    const CommitId stranger = CommitId::parse("00000000000000000000000000000000000000ab");
    EXPECT_FALSE(CommitDatabaseHelper::reduceHeads(f.database));
    EXPECT_FALSE(CommitDatabaseHelper::reduceHeads(f.database, stranger));
    f.setText("", "root", 1, "r");
    EXPECT_FALSE(CommitDatabaseHelper::reduceHeads(f.database, stranger));
    EXPECT_FALSE(CommitDatabaseHelper::reduceHeads(f.database));
    EXPECT_FALSE(f.database->commitDatabasing()->inTransaction());
    EXPECT_EQ(f.database->commitIds().size(), 1u);
}

TEST(CommitDatabaseHelper, ReduceRefusals) {
    CommitFixture f;
    f.setText("", "root", 1, "r");
    f.setText("root", "a", 1, "a");
    f.setText("root", "b", 1, "b");
    const auto storage = f.database->commitDatabasing();
    storage->beginTransaction(TransactionMode::Deferred);
    expectError(caught([&] { CommitDatabaseHelper::reduceHeads(f.database); }), kComponent, "SQLiteErrors", 20,
                "Start a transaction while a transaction is already in progress [reduceHeads].");
    EXPECT_TRUE(storage->inTransaction());
    storage->rollback();
    expectError(caught([&] { CommitDatabaseHelper::reduceHeads(f.database, f["root"]); }), kComponent,
                "CommitErrors", 11, f["root"].encoded() + " is not a head.");
    EXPECT_FALSE(storage->inTransaction());
    EXPECT_EQ(f.database->commitIds().size(), 3u);
}

// A merge that fails half way rolls back the merges written before it, and
// the caches forget them.
TEST(CommitDatabaseHelper, FailedReductionLeavesNoMerge) {
    CommitFixture f;
    f.setText("", "root", 1, "r");
    f.setText("root", "anchor", 1, "anchor");
    // A head whose data was changed under its id: merging it fails. (A
    // commit lost below the lower of a Merge's two commits is never walked.)
    const CommitId broken = f.setText("root", "broken", 2, "broken");
    std::static_pointer_cast<CommitDatabaseSQLite>(f.database->commitDatabasing())
        ->sqlite()
        ->exec("UPDATE kr_commit SET data=x'00' WHERE commit_id='" + broken.encoded() + "'");
    // Fine heads until one sorts before the broken one, so that its merge
    // is written first.
    CommitId fine;
    for (int i = 0; !fine.isValid() || !(fine < broken); ++i)
        fine = f.setText("root", "fine" + std::to_string(i), 3, std::to_string(i));
    // A facade that has not met the lost commit yet.
    const auto database = CommitDatabase::make(f.database->commitDatabasing());
    const std::set<CommitId> heads = database->headCommitIds();
    const std::size_t commits = database->commitIds().size();

    const Error e = caught([&] { CommitDatabaseHelper::reduceHeads(database, f["anchor"]); });
    EXPECT_EQ(e.component(), "Korvid.CommitDatabase");
    EXPECT_EQ(e.code(), 3);
    EXPECT_NE(e.message().find("Corrupted Commit data, expect " + broken.encoded()), std::string::npos) << e.what();
    EXPECT_FALSE(database->commitDatabasing()->inTransaction());
    EXPECT_EQ(database->headCommitIds(), heads);
    EXPECT_EQ(database->commitIds().size(), commits);
    // The first merge, written before the failure, is gone from the caches too.
    const CommitId target = *heads.begin() == f["anchor"] ? *std::next(heads.begin()) : *heads.begin();
    const CommitId firstMerge =
        Commit::makeMerge(f["anchor"], "", target, database->streamCodecInstancing())->header()->commitId();
    expectError(caught([&] { database->commit(firstMerge); }), "Korvid.CommitDatabase", "CommitErrors", 2,
                "Missing data for commit " + firstMerge.encoded() + ".");
    expectError(caught([&] { database->commitHeader(firstMerge); }), "Korvid.CommitDatabase", "CommitErrors", 1,
                "Missing header for commit " + firstMerge.encoded() + ".");
}

TEST(CommitDatabaseHelper, ForwardAndFastForward) {
    CommitFixture f;
    f.setText("", "root", 1, "r");
    f.setText("root", "x", 1, "x");
    f.setText("root", "y", 1, "y");
    const CommitId smaller = std::min(f["x"], f["y"]);
    const CommitId stranger = CommitId::parse("00000000000000000000000000000000000000cd");
    // The child whose id sorts first, whatever the order of making.
    EXPECT_EQ(CommitDatabaseHelper::fastForward(f.database, f["root"]), smaller);
    EXPECT_EQ(CommitDatabaseHelper::forward(f.database, f["root"]), smaller);
    EXPECT_EQ(CommitDatabaseHelper::fastForward(f.database, stranger), stranger);
    // Without a child, the merge that took the commit in (its nephew).
    const CommitId other = smaller == f["x"] ? f["y"] : f["x"];
    f.merge(smaller == f["x"] ? "x" : "y", "m", smaller == f["x"] ? "y" : "x");
    f.setText("m", "after", 1, "after");
    EXPECT_EQ(CommitDatabaseHelper::fastForward(f.database, other), f["after"]);
    // One head: that head, from anywhere.
    EXPECT_EQ(CommitDatabaseHelper::forward(f.database, stranger), f["after"]);
}

} // namespace KORVID_UNITY_ID
