// Tests of the walks over a damaged file's history: a commit that another
// names as its parent or target and that the file no longer gives is a
// korvid error naming both, whichever walk meets it.
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseFlattener.h"
#include "Korvid_CommitDatabaseHelper.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitDatabaseToDatabaseConverter.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_CommitNode.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_Database.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteTableCommit.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestHostileCommits.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::CommitFixture;
using KorvidTest::expectError;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

using Ids = std::map<std::string, CommitId>;

// r - a - b - c - m, with s on r merged into m.
void writeMerged(CommitFixture& f) {
    f.setText("", "r", 1, "r");
    f.setText("r", "a", 1, "a");
    f.setText("a", "b", 1, "b");
    f.setText("b", "c", 1, "c");
    f.setText("r", "s", 2, "s");
    f.merge("c", "m", "s");
}

// That history and other on r: two heads, m and other, and every walk from m
// crosses both of m's links.
Ids writeHistory(const fs::path& path) {
    CommitFixture f(CommitDatabase::create(path, ""));
    writeMerged(f);
    f.setText("r", "other", 3, "other");
    return f.ids;
}

// The file at `path` with one statement run on it by SQLite itself.
void damage(const fs::path& path, const std::string& sql) {
    const auto sqlite = SQLite::make(path);
    sqlite->open(false);
    SQLiteStatement statement(sqlite->handle());
    statement.prepare(sql);
    statement.step();
    ASSERT_EQ(sqlite->changes(), 1);
}

} // namespace

// The damages, each on a fresh copy of the file; in each, `neededBy` names
// `missing` as its parent or target.
struct Damage {
    const char* name;
    std::string sql;
    const char* missing;
    const char* neededBy;
};
const std::vector<Damage> kDamages = {
    {"parent row deleted", "DELETE FROM kr_commit WHERE label='b'", "b", "c"},
    // The file still lists the id, but no lookup by it finds the row.
    {"parent id in upper case", "UPDATE kr_commit SET commit_id=upper(commit_id) WHERE label='b'", "b", "c"},
    {"merge target deleted", "DELETE FROM kr_commit WHERE label='s'", "s", "m"},
};

std::string missingText(const Ids& ids, const Damage& d) {
    return "Missing commit " + ids.at(d.missing).encoded() + ". Commit " + ids.at(d.neededBy).encoded() +
           " needs it.";
}

TEST(CommitDamagedHistory, EveryWalkNamesTheMissingCommitAndTheOneThatNeedsIt) {
    TempFolder folder;
    const fs::path original = folder / "history.db";
    const Ids ids = writeHistory(original);
    const CommitId unknown = CommitId::parse("00000000000000000000000000000000000000ee");

    struct Walker {
        const char* name;
        const char* component;
        const char* domain;
        std::function<void(const std::shared_ptr<CommitDatabase>&)> walk;
    };
    const char* const kDatabase = "Korvid.CommitDatabase";
    const std::vector<Walker> walkers = {
        {"sort of the records by id", "Korvid.CommitData", "CommitDataErrors",
         [](const auto& db) {
             const auto& storage = db->commitDatabasing();
             CommitData::sort(storage->syncData(storage->commitIds())->commitDatas());
         }},
        {"fetch", "Korvid.CommitData", "CommitDataErrors",
         [](const auto& db) {
             const auto target = CommitDatabaseSQLite::createInMemory();
             try {
                 CommitSynchronizer::make(db->commitDatabasing(), target, CommitSynchronizer::Mode::Fetch, 1 << 20)
                     ->sync(nullptr);
             } catch (const Error&) {
                 EXPECT_TRUE(target->commitIds().empty());
                 throw;
             }
         }},
        {"state", kDatabase, "CommitErrors", [&](const auto& db) { CommitStateBuilder::state(db, ids.at("m")); }},
        {"walked state", kDatabase, "CommitErrors",
         [&](const auto& db) { CommitStateBuilder::walkedState(db, ids.at("m")); }},
        {"enabled map", kDatabase, "CommitErrors",
         [&](const auto& db) { CommitStateBuilder::enabledByCommitId(db, ids.at("m")); }},
        {"merge state", kDatabase, "CommitErrors",
         [&](const auto& db) { CommitStateBuilder::mergeState(db, ids.at("m"), ids.at("other")); }},
        // An id no walk meets: the whole history is walked.
        {"ancestry", kDatabase, "CommitErrors", [&](const auto& db) { db->isAncestor(unknown, ids.at("m")); }},
        {"merge base", kDatabase, "CommitErrors",
         [&](const auto& db) { CommitMergeAnalyzer::mergeBase(db, ids.at("m"), ids.at("other")); }},
        {"merge analysis", kDatabase, "CommitErrors",
         [&](const auto& db) { CommitMergeAnalyzer::analyzeMerge(db, ids.at("m")); }},
        {"virtual merge analysis", kDatabase, "CommitErrors",
         [&](const auto& db) { CommitMergeAnalyzer::analyzeVirtualMerge(db, ids.at("other"), ids.at("m")); }},
    };
    // The walks of a Merge's check stop at the lower of its two commits: a
    // damage below it is named by the state through the Merge stored, one
    // above it by the walk (a reduction then stores none).
    const std::vector<Walker> writers = {
        {"merge commit", kDatabase, "CommitErrors",
         [&](const auto& db) { CommitStateBuilder::state(db, db->mergeCommit("x", ids.at("m"), ids.at("other"))); }},
        {"head reduction", kDatabase, "CommitErrors",
         [&](const auto& db) { CommitStateBuilder::state(db, *CommitDatabaseHelper::reduceHeads(db, ids.at("m"))); }},
    };

    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        const fs::path path = folder / "damaged.db";
        fs::copy_file(original, path, fs::copy_options::overwrite_existing);
        damage(path, d.sql);
        for (const Walker& w : walkers) {
            SCOPED_TRACE(w.name);
            // A new facade for each: nothing another walk cached.
            const auto db = CommitDatabase::open(path, false);
            const std::set<CommitId> before = db->commitIds();
            expectError(caught([&] { w.walk(db); }), w.component, w.domain, 0, missingText(ids, d));
            EXPECT_EQ(db->commitIds(), before);
            EXPECT_FALSE(db->commitDatabasing()->inTransaction());
        }
        for (const Walker& w : writers) {
            SCOPED_TRACE(w.name);
            const fs::path written = folder / "written.db";
            fs::copy_file(path, written, fs::copy_options::overwrite_existing);
            const auto db = CommitDatabase::open(written, false);
            expectError(caught([&] { w.walk(db); }), w.component, w.domain, 0, missingText(ids, d));
            EXPECT_FALSE(db->commitDatabasing()->inTransaction());
        }
    }
}

// The tree hangs each commit under its parent alone: a missing parent fails
// it, a missing merge target does not. An id the file lists but cannot find
// fails first, when its header is read.
TEST(CommitDamagedHistory, TheTreeNeedsEveryParent) {
    TempFolder folder;
    const fs::path original = folder / "history.db";
    const Ids ids = writeHistory(original);
    struct Case {
        const Damage& damage;
        // Empty when the tree is built.
        std::string component;
        int64_t code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {kDamages[0], "Korvid.CommitNode", 0, missingText(ids, kDamages[0])},
        {kDamages[1], "Korvid.CommitDatabase", 1, "Missing header for commit " + ids.at("b").encoded() + "."},
        {kDamages[2], "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.name);
        const fs::path path = folder / "damaged.db";
        fs::copy_file(original, path, fs::copy_options::overwrite_existing);
        damage(path, c.damage.sql);
        const auto db = CommitDatabase::open(path, true);
        if (c.component.empty()) {
            // r, with a's line and other below it; m under c.
            const auto root = CommitNode::build(db);
            ASSERT_EQ(root->children().size(), 1u);
            EXPECT_EQ(root->children()[0]->children().size(), 2u);
            continue;
        }
        expectError(caught([&] { CommitNode::build(db); }), c.component, "CommitErrors", c.code, c.message);
    }
}

// Away from the damage every walk still goes: the history below the
// missing commit, and the branch beside it.
TEST(CommitDamagedHistory, WalksThatDoNotReachTheDamageGoOn) {
    TempFolder folder;
    const fs::path path = folder / "history.db";
    const Ids ids = writeHistory(path);
    damage(path, "DELETE FROM kr_commit WHERE label='b'");
    const auto db = CommitDatabase::open(path, true);
    EXPECT_EQ(CommitStateBuilder::state(db, ids.at("a"))->commitId(), ids.at("a"));
    EXPECT_EQ(CommitStateBuilder::state(db, ids.at("other"))->commitId(), ids.at("other"));
    EXPECT_TRUE(db->isAncestor(ids.at("r"), ids.at("other")));
    EXPECT_EQ(CommitMergeAnalyzer::mergeBase(db, ids.at("a"), ids.at("other")), ids.at("r"));
    // Asked for by id, the missing commit is the facade's own error, with
    // no commit to name beside it.
    expectError(caught([&] { CommitStateBuilder::state(db, ids.at("b")); }), "Korvid.CommitStateBuilder",
                "CommitErrors", 0, "Missing commit " + ids.at("b").encoded() + ".");
}

// A row whose links or data were changed by SQL under the same id: the
// ancestry walk loads each commit it passes, checked against its id, so it
// refuses the row wherever it meets it, even when the links it was given
// would answer. A local file's rows are read ahead in passes, which must
// check each of them too.
TEST(CommitDamagedHistory, AncestryRefusesARowWhoseContentIsNotItsId) {
    TempFolder folder;
    const fs::path original = folder / "history.db";
    const Ids ids = writeHistory(original);
    struct Case {
        const char* name;
        std::string sql;
    };
    const std::vector<Case> cases = {
        // c's parent becomes r: an unchecked walk from m would miss a and b.
        {"parent changed", "UPDATE kr_commit SET parent_id=(SELECT commit_id FROM kr_commit WHERE label='r') "
                           "WHERE label='c'"},
        {"data changed", "UPDATE kr_commit SET data=X'00' WHERE label='c'"},
        {"type changed", "UPDATE kr_commit SET type=2 WHERE label='c'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "damaged.db";
        fs::copy_file(original, path, fs::copy_options::overwrite_existing);
        damage(path, c.sql);
        for (const bool mergeable : {false, true}) {
            SCOPED_TRACE(mergeable ? "isMergeable" : "isAncestor");
            const auto db = CommitDatabase::open(path, true);
            const Error error = caught([&] {
                if (mergeable)
                    db->isMergeable(ids.at("a"), ids.at("m"));
                else
                    db->isAncestor(ids.at("a"), ids.at("m"));
            });
            EXPECT_EQ(error.component(), "Korvid.CommitDatabase");
            EXPECT_EQ(error.domain(), "CommitErrors");
            EXPECT_EQ(error.code(), 3) << error.message();
            EXPECT_EQ(error.message().rfind("Corrupted Commit data, expect " + ids.at("c").encoded(), 0), 0u)
                << error.message();
        }
        // Below the damage the walk answers.
        EXPECT_TRUE(CommitDatabase::open(path, true)->isAncestor(ids.at("r"), ids.at("b")));
    }
}

// Commits the store refuses, written into the file below its check (by an
// earlier version, or by SQL), each under the id of its content: every
// state through one, and what is built on states, refuses it with the
// store's own error, while the states beside them build as before.
TEST(CommitDamagedHistory, CommitsTheStoreRefusesAreRefusedByEveryStateThroughThem) {
    TempFolder folder;
    const fs::path path = folder / "history.db";
    CommitFixture f(CommitDatabase::create(path, ""));
    writeMerged(f);
    const auto codec = f.database->streamCodecInstancing();
    const auto storage = std::static_pointer_cast<CommitDatabaseSQLite>(f.database->commitDatabasing());
    // A row as the table writes it, with no check.
    const auto written = [&](const std::string& label, const CommitId& parent, int32_t type, const CommitId& target,
                             const Blob& data = Blob()) {
        const auto record = KorvidTest::commitRecord(codec, parent, label, static_cast<CommitType>(type), target, 9.0,
                                                     data);
        EXPECT_TRUE(SQLiteTableCommit::createCommitData(storage->sqlite(), record));
        return f.named(label, record->header()->commitId());
    };
    const auto merge = static_cast<int32_t>(CommitType::Merge);
    const Blob program =
        KorvidTest::documentSetData(f, f.texts->runtimeId(), CommitFixture::text("x"), codec);
    written("itself", f["c"], merge, f["c"]);
    written("ancestor", f["c"], merge, f["a"]);
    written("root", f["c"], merge, f["r"]);
    written("descendant", f["a"], merge, f["c"]);
    written("type 7", f["c"], 7, CommitId::Invalid());
    written("type 255", f["c"], 255, f["a"]);
    written("aimed", f["c"], 0, f["a"], program);
    // Deeper in the history: a child of one, and a merge of one into a
    // branch whose own history met its target first.
    written("on top", f["ancestor"], 0, CommitId::Invalid(), program);
    written("merged in", f["m"], merge, f["ancestor"]);

    struct Case {
        const char* commit;
        int64_t code;
        std::string message;
    };
    const auto unmergeable = [&](const char* parent, const char* target) {
        return "commit " + f[parent].encoded() + " and " + f[target].encoded() +
               " is not mergeable (one is the ancestor of the other).";
    };
    const std::vector<Case> cases = {
        {"itself", 2, unmergeable("c", "c")},
        {"ancestor", 2, unmergeable("c", "a")},
        {"root", 2, unmergeable("c", "r")},
        {"descendant", 2, unmergeable("a", "c")},
        {"type 7", 42, "which is none of Mutations, Disable, Enable and Merge."},
        {"type 255", 42, "has the type 255"},
        {"aimed", 43, " is a Mutations commit and names " + f["a"].encoded() + " as its target."},
        {"on top", 2, unmergeable("c", "a")},
        {"merged in", 2, unmergeable("c", "a")},
    };
    struct Reader {
        const char* name;
        std::function<void(const std::shared_ptr<CommitDatabase>&, const CommitId&)> read;
    };
    const std::vector<Reader> readers = {
        {"state", [](const auto& db, const CommitId& id) { CommitStateBuilder::state(db, id); }},
        {"walked state", [](const auto& db, const CommitId& id) { CommitStateBuilder::walkedState(db, id); }},
        {"enabled map", [](const auto& db, const CommitId& id) { CommitStateBuilder::enabledByCommitId(db, id); }},
        {"flattening",
         [](const auto& db, const CommitId& id) {
             CommitDatabaseFlattener::make()->flatten(db, id, CommitDatabase::createInMemory(), "flat", nullptr);
         }},
        {"conversion",
         [](const auto& db, const CommitId& id) {
             CommitDatabaseToDatabaseConverter::make()->convert(db, id, Database::createInMemory(), nullptr);
         }},
        {"a state of the kept steps' child",
         [](const auto& db, const CommitId& id) {
             CommitStateBuilder::state(db, db->commitHeader(id)->parentCommitId());
             CommitStateBuilder::state(db, id);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commit);
        for (const Reader& r : readers) {
            SCOPED_TRACE(r.name);
            // A new facade for each: nothing another read cached.
            const auto db = CommitDatabase::open(path, true);
            const Error refused = caught([&] { r.read(db, f[c.commit]); });
            EXPECT_EQ(refused.domain(), "CommitErrors");
            EXPECT_EQ(refused.code(), c.code);
            EXPECT_NE(refused.message().find(c.message), std::string::npos) << refused.what();
        }
    }
    // Beside them, the honest history reads as before.
    const auto db = CommitDatabase::open(path, true);
    EXPECT_EQ(KorvidTest::stateDocuments(db, f["m"]).size(), 2u);
    EXPECT_EQ(CommitStateBuilder::state(db, f["c"])->get(f.texts, f.key(1))->unwrap()->representation(), "'c'");
    EXPECT_TRUE(CommitMergeAnalyzer::analyzeMerge(db, f["m"]));
}

} // namespace KORVID_UNITY_ID
