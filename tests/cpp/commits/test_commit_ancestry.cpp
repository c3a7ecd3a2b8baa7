// Tests of the ancestry walk: the store's Merge check against a racing
// writer and unreadable rows, the state builder's check through many Merges,
// and the facade's questions among another history's large rows.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_Socket.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_SQLite.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_WaitInterruption.h"

#include "Korvid_TestCommits.h"
#include "remote/support/Korvid_TestCommitServer.h"
#include "Korvid_TestHostileCommits.h"
#include "Korvid_TestStatementTrace.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTempFolder.h"
#include "Korvid_TestWaitCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kUnmergeable = "is not mergeable (one is the ancestor of the other).";
// The store's pass over the rows between a Merge's two commits.
const std::string kPassOfTheCheck =
    "SELECT rowid, commit_id, parent_id, type, target_id FROM kr_commit WHERE rowid BETWEEN ? AND ? AND type BETWEEN "
    "-2147483648 AND 2147483647 ORDER BY rowid DESC";

// A Mutations record of an empty program followed by `tail`, which its
// readers leave unread: siblings differ by it, and it makes a row large.
std::shared_ptr<CommitData> mutations(const CommitId& parent, const std::string& label, const Blob& tail = {}) {
    const auto codec = StreamBinaryCodec::instance();
    Blob data = ValueOpcodeEncoder::encode({}, codec);
    data.insert(data.end(), tail.begin(), tail.end());
    return KorvidTest::commitRecord(codec, parent, label, CommitType::Mutations, CommitId::Invalid(), 1.0, data);
}

std::shared_ptr<CommitData> merge(const CommitId& parent, const CommitId& target) {
    return KorvidTest::commitRecord(StreamBinaryCodec::instance(), parent, "merge", CommitType::Merge, target, 2.0,
                                    Blob());
}

CommitId idOf(const std::shared_ptr<CommitData>& data) { return data->header()->commitId(); }

// c0 - c1 - ... - c{n-1} stored in that order; their ids.
std::vector<CommitId> storeLine(CommitDatabaseSQLite& storage, int n) {
    std::vector<CommitId> line;
    for (int i = 0; i < n; ++i) {
        const auto data = mutations(line.empty() ? CommitId::Invalid() : line.back(), "c" + std::to_string(i));
        EXPECT_TRUE(storage.createCommitData(data));
        line.push_back(idOf(data));
    }
    return line;
}

} // namespace

// Another connection deletes the head and stores it again (one row higher)
// between the check's look-up of the head and its pass over the rows: a
// Merge of the head with its own ancestor is still refused.
TEST(CommitAncestry, TheStoresCheckIsNotRacedByADeleteAndAStoreOfTheSameCommit) {
    TempFolder folder;
    const fs::path path = folder / "raced.db";
    const auto storage = CommitDatabaseSQLite::create(path, "");
    const std::vector<CommitId> line = storeLine(*storage, 6);
    const CommitId head = line.back();
    const auto headData = storage->commitData(head);
    // A row above the head: stored again, the head comes back above it.
    ASSERT_TRUE(storage->createCommitData(mutations(line[0], "beside", Blob{1})));
    const auto other = CommitDatabaseSQLite::open(path, false, 0);
    KorvidTest::StatementTrace trace(storage->sqlite()->handle());
    bool raced = false;
    trace.onceAt(kPassOfTheCheck, [&] {
        raced = true;
        try {
            other->deleteCommit(head);
            other->createCommitData(headData);
        } catch (const Error&) {
            // The check's snapshot holds the file: the writer waits.
        }
    });
    const Error refused = caught([&] { storage->createCommitData(merge(head, line[0])); });
    EXPECT_TRUE(raced);
    EXPECT_NE(refused.message().find(kUnmergeable), std::string::npos) << refused.what();
    EXPECT_EQ(refused.code(), 2);
    EXPECT_TRUE(other->commitExists(head));
}

// A row between a Merge's two commits that the pass cannot read is read by
// its id: the look-up's reading answers, or its error refuses the Merge.
TEST(CommitAncestry, TheStoresCheckReadsARowItsPassCannotOrFails) {
    struct Case {
        const char* name;
        const char* set;
        // Empty: refused as not mergeable.
        bool readable;
    };
    const std::vector<Case> cases = {
        {"parent id in upper case", "parent_id=upper(parent_id)", true},
        {"parent id NULL", "parent_id=NULL", false},
        {"parent id not an id", "parent_id='c2'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto storage = CommitDatabaseSQLite::create(folder / "damaged.db", "");
        const std::vector<CommitId> line = storeLine(*storage, 6);
        storage->sqlite()->exec(std::string("UPDATE kr_commit SET ") + c.set + " WHERE commit_id='" +
                                line[3].encoded() + "'");
        const auto offered = merge(line.back(), line[1]);
        const Error refused = caught([&] { storage->createCommitData(offered); });
        if (c.readable) {
            EXPECT_NE(refused.message().find(kUnmergeable), std::string::npos) << refused.what();
        } else {
            EXPECT_FALSE(refused.message().empty());
        }
        EXPECT_FALSE(storage->commitExists(idOf(offered)));
    }
}

// A long line with a Merge of a side commit on the root every ten commits,
// as a peer can store them: the state's check of every Merge costs about
// one walk, and a stop during it is honoured at once.
TEST(CommitAncestry, AStateThroughManyMergesChecksThemInAboutOneWalk) {
    constexpr int kLine = 10000;
    constexpr int kEvery = 10;
    TempFolder folder;
    const fs::path merged = folder / "merged.db";
    const fs::path plain = folder / "plain.db";
    CommitId mergedHead, plainHead;
    for (const bool withMerges : {true, false}) {
        const auto storage = CommitDatabaseSQLite::create(withMerges ? merged : plain, "");
        storage->beginTransaction(TransactionMode::Immediate);
        const auto root = mutations(CommitId::Invalid(), "root");
        ASSERT_TRUE(storage->createCommitData(root));
        CommitId head = idOf(root);
        for (int i = 1; i < kLine; ++i) {
            auto next = mutations(head, "line", Blob{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
            if (i % kEvery == 0) {
                // The same number of commits either way.
                const auto side = mutations(idOf(root), "side", Blob{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
                ASSERT_TRUE(storage->createCommitData(side));
                if (withMerges)
                    next = merge(head, idOf(side));
            }
            ASSERT_TRUE(storage->createCommitData(next));
            head = idOf(next);
        }
        storage->commit();
        (withMerges ? mergedHead : plainHead) = head;
    }
    const auto timed = [](const fs::path& path, const CommitId& head) {
        const auto database = CommitDatabase::open(path, true);
        const auto start = Clock::now();
        CommitStateBuilder::state(database, head);
        return Clock::now() - start;
    };
    const auto without = timed(plain, plainHead);
    const auto with = timed(merged, mergedHead);
    EXPECT_LT(with, 3 * without + std::chrono::milliseconds(300))
        << std::chrono::duration_cast<std::chrono::milliseconds>(with).count() << " ms against "
        << std::chrono::duration_cast<std::chrono::milliseconds>(without).count() << " ms";
    // A stop half way through the build.
    const auto database = CommitDatabase::open(merged, true);
    const auto stop = KorvidTest::stopIn(std::chrono::duration_cast<std::chrono::milliseconds>(with / 2));
    const WaitCheck::Scope scope(&KorvidTest::stopWhenDue);
    try {
        CommitStateBuilder::state(database, mergedHead);
    } catch (const WaitInterruption&) {
    }
    // Room for the build's own steps between two asks on a loaded machine.
    if (Clock::now() > stop) {
        EXPECT_LT(KorvidTest::since(stop), 3 * KorvidTest::kLateAfterStop);
    }
}

// Twelve small commits whose rows lie among the large rows of another
// history: a question about them reads the rows between without their data
// and checks only the commits it passes.
TEST(CommitAncestry, AQuestionAmongAnotherHistorysLargeRowsChecksOnlyItsOwnCommits) {
    constexpr int kCommits = 12;
    constexpr int kLargeBetween = 24;
    const Blob large(1 << 20, 7);
    TempFolder folder;
    const fs::path path = folder / "large.db";
    std::vector<CommitId> small;
    {
        const auto storage = CommitDatabaseSQLite::create(path, "");
        storage->beginTransaction(TransactionMode::Immediate);
        CommitId other = CommitId::Invalid();
        for (int i = 0; i < kCommits; ++i) {
            const auto next = mutations(small.empty() ? CommitId::Invalid() : small.back(), "small");
            ASSERT_TRUE(storage->createCommitData(next));
            small.push_back(idOf(next));
            for (int j = 0; j < kLargeBetween; ++j) {
                const auto row = mutations(other, "large", large);
                ASSERT_TRUE(storage->createCommitData(row));
                other = idOf(row);
            }
        }
        storage->commit();
    }
    const auto database = CommitDatabase::open(path, true);
    const auto start = Clock::now();
    EXPECT_TRUE(database->isAncestor(small.front(), small.back()));
    EXPECT_FALSE(database->isAncestor(small.back(), small.front()));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // Hashing the large rows takes some hundred milliseconds.
    EXPECT_LT(took.count(), 60) << took.count();
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

// Over a server a long walk asks for every commit at once, each checked
// against its id: the answers are the local file's, and a commit whose data
// was changed under its id is refused as its load refuses it.
TEST(CommitAncestry, OverAServerTheWalksAnswerAsLocallyAndCheckEveryCommit) {
    constexpr int kLine = 60;
    TempFolder folder;
    const fs::path path = folder / "served.db";
    std::vector<CommitId> line;
    CommitId rootSide, nearSide;
    {
        const auto storage = CommitDatabaseSQLite::create(path, "");
        line = storeLine(*storage, kLine);
        const auto root = mutations(line.front(), "root side", Blob{1});
        const auto near = mutations(line[kLine - 11], "near side", Blob{2});
        ASSERT_TRUE(storage->createCommitData(root));
        ASSERT_TRUE(storage->createCommitData(near));
        rootSide = idOf(root);
        nearSide = idOf(near);
    }
    const CommitId head = line.back();
    struct Question {
        const char* name;
        std::function<std::string(const std::shared_ptr<CommitDatabase>&)> ask;
    };
    const auto text = [](bool answer) { return std::string(answer ? "true" : "false"); };
    const auto base = [](const std::optional<CommitId>& id) { return id ? id->encoded() : std::string("none"); };
    const std::vector<Question> questions = {
        {"isMergeable with the root side", [&](const auto& db) { return text(db->isMergeable(head, rootSide)); }},
        {"isMergeable with the near side", [&](const auto& db) { return text(db->isMergeable(nearSide, head)); }},
        {"isAncestor of the root", [&](const auto& db) { return text(db->isAncestor(line.front(), head)); }},
        {"isAncestor of a side", [&](const auto& db) { return text(db->isAncestor(nearSide, head)); }},
        {"mergeBase with the near side",
         [&](const auto& db) { return base(CommitMergeAnalyzer::mergeBase(db, head, nearSide)); }},
        {"mergeBase with the root side",
         [&](const auto& db) { return base(CommitMergeAnalyzer::mergeBase(db, rootSide, head)); }},
    };
    const std::string socket = folder.file("s");
    KorvidTest::TestCommitServer server(path, Socket::createPassiveLocal(socket), true);
    for (const Question& q : questions) {
        SCOPED_TRACE(q.name);
        EXPECT_EQ(q.ask(CommitDatabase::connectLocal(socket)), q.ask(CommitDatabase::open(path, true)));
    }
    // A commit deep in the line, its data changed under its id.
    CommitDatabaseSQLite::open(path, false)->sqlite()->exec("UPDATE kr_commit SET data=x'00' WHERE commit_id='" +
                                                             line[5].encoded() + "'");
    const Error refused = caught([&] { CommitDatabase::connectLocal(socket)->isAncestor(line.front(), head); });
    EXPECT_EQ(refused.code(), 3);
    EXPECT_NE(refused.message().find("Corrupted Commit data, expect " + line[5].encoded()), std::string::npos)
        << refused.what();
    server.stop();
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

// Commits deleted while others named them and stored again above those: a
// walk cut off by the rows' order can miss a way down, and the state's check
// of a Merge across it still refuses it by the commits' generations.
TEST(CommitAncestry, AStateRefusesAMergeAcrossRowsStoredOutOfOrder) {
    TempFolder folder;
    const auto storage = CommitDatabaseSQLite::create(folder / "reordered.db", "");
    // r - a - z - x - p, then a and z deleted and stored again, above p.
    const std::vector<CommitId> line = storeLine(*storage, 5);
    const auto a = storage->commitData(line[1]);
    const auto z = storage->commitData(line[2]);
    storage->deleteCommit(line[2]);
    storage->deleteCommit(line[1]);
    ASSERT_TRUE(storage->createCommitData(a));
    ASSERT_TRUE(storage->createCommitData(z));
    const auto offered = merge(line[4], line[1]);
    try {
        storage->createCommitData(offered);
    } catch (const Error& refused) {
        EXPECT_EQ(refused.code(), 2) << refused.what();
        return;
    }
    const auto database = CommitDatabase::make(storage);
    const Error refused = caught([&] { CommitStateBuilder::state(database, idOf(offered)); });
    EXPECT_EQ(refused.component(), "Korvid.CommitStateBuilder");
    EXPECT_EQ(refused.code(), 2);
    EXPECT_NE(refused.message().find(kUnmergeable), std::string::npos) << refused.what();
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

namespace {

// A history stored in the order its steps give, each one of: "name<parent"
// a Mutations commit ("name<" a root), "name<parent+target" a Merge, "~N"
// a line of N rows of another history, "-name" a row deleted, "+name" that
// row stored again, above the others.
struct Scripted {
    std::shared_ptr<CommitDatabaseSQLite> storage;
    std::map<std::string, CommitId> ids;
};

Scripted storeScript(const fs::path& path, const std::vector<std::string>& steps) {
    Scripted s{CommitDatabaseSQLite::create(path, ""), {}};
    std::map<std::string, std::shared_ptr<CommitData>> deleted;
    int others = 0;
    s.storage->beginTransaction(TransactionMode::Immediate);
    for (const std::string& step : steps) {
        const std::string name = step.substr(1);
        if (step[0] == '~') {
            CommitId other = CommitId::Invalid();
            for (int i = std::stoi(name); i > 0; --i) {
                const std::string label = "other " + std::to_string(++others);
                const auto row = mutations(other, label, Blob(label.begin(), label.end()));
                EXPECT_TRUE(s.storage->createCommitData(row));
                other = idOf(row);
            }
        } else if (step[0] == '-') {
            deleted[name] = s.storage->commitData(s.ids.at(name));
            s.storage->deleteCommit(s.ids.at(name));
        } else if (step[0] == '+') {
            EXPECT_TRUE(s.storage->createCommitData(deleted.at(name)));
        } else {
            const std::size_t link = step.find('<');
            const std::size_t plus = step.find('+', link);
            const std::string parent = step.substr(link + 1, plus == std::string::npos ? std::string::npos : plus - link - 1);
            const CommitId parentId = parent.empty() ? CommitId::Invalid() : s.ids.at(parent);
            const std::string label = step.substr(0, link);
            // Siblings differ by their names.
            const auto data = plus == std::string::npos ? mutations(parentId, label, Blob(label.begin(), label.end()))
                                                        : merge(parentId, s.ids.at(step.substr(plus + 1)));
            EXPECT_TRUE(s.storage->createCommitData(data)) << step;
            s.ids[label] = idOf(data);
        }
    }
    s.storage->commit();
    return s;
}

// Branches b0 .. b{n-1} of two commits each on r, merged one after the
// other above them all: the walk down from the last Merge seeks the tips
// of all n at once.
std::vector<std::string> fanOfBranches(int n) {
    std::vector<std::string> steps = {"r<", "x<r"};
    for (int i = 0; i < n; ++i)
        steps.push_back("b" + std::to_string(i) + "_0<r");
    for (int i = 0; i < n; ++i)
        steps.push_back("b" + std::to_string(i) + "_1<b" + std::to_string(i) + "_0");
    std::string last = "b0_1";
    for (int i = 1; i < n; ++i) {
        const std::string m = "m" + std::to_string(i);
        steps.push_back(m + "<" + last + "+b" + std::to_string(i) + "_1");
        last = m;
    }
    return steps;
}

} // namespace

// The store's check of a Merge over the rows between its two commits, as
// they come newest first: through a Merge's target, with many branches
// sought at once, across long runs of another history's rows, and over a
// file whose rows are not in order or lack a commit. Each Merge is offered
// both ways round on a fresh file.
TEST(CommitAncestry, TheStoresCheckFollowsTheRowsBetweenTheTwoCommits) {
    enum class Outcome { Stored, Unmergeable, Missing };
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        const char* a;
        const char* b;
        Outcome outcome;
        // For Missing: the commit missing and the one naming it.
        const char* missing = "";
        const char* neededBy = "";
    };
    const std::vector<std::string> targetSide = {"r<", "x<r", "s1<r", "s2<s1", "a<r", "m<a+s2", "c<m"};
    const std::vector<std::string> runs = {"r<", "x<r", "s<r", "q<r", "~300", "p<s", "~300", "d<q+p"};
    const std::vector<Case> cases = {
        {"reached through a Merge's target", targetSide, "c", "s1", Outcome::Unmergeable},
        {"beside a Merge's target", targetSide, "c", "x", Outcome::Stored},
        {"reached among many branches", fanOfBranches(24), "m23", "b7_0", Outcome::Unmergeable},
        {"beside many branches", fanOfBranches(24), "m23", "x", Outcome::Stored},
        // The commits sought lie one below each run: the walk goes on from
        // the higher, then the lower.
        {"reached across runs of other rows", runs, "d", "s", Outcome::Unmergeable},
        {"beside runs of other rows", runs, "d", "x", Outcome::Stored},
        {"a line under the cut after a run", {"r<", "a<r", "x<r", "~300", "b<a"}, "b", "x", Outcome::Stored},
        {"reached through a row stored again above its child",
         {"r<", "a<r", "b<a", "c<b", "d<c", "-b", "+b"},
         "d",
         "a",
         Outcome::Unmergeable},
        {"a commit missing between",
         {"r<", "x<r", "a<r", "b<a", "c<b", "d<c", "-b"},
         "d",
         "x",
         Outcome::Missing,
         "b",
         "c"},
        {"a commit missing after a run",
         {"r<", "x<r", "a<r", "b<a", "~300", "c<b", "-b"},
         "c",
         "x",
         Outcome::Missing,
         "b",
         "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(swapped ? "swapped" : "in order");
            TempFolder folder;
            const Scripted s = storeScript(folder / "history.db", c.steps);
            const CommitId& a = s.ids.at(swapped ? c.b : c.a);
            const CommitId& b = s.ids.at(swapped ? c.a : c.b);
            const auto offered = merge(a, b);
            if (c.outcome == Outcome::Stored) {
                EXPECT_TRUE(s.storage->createCommitData(offered));
                continue;
            }
            const Error refused = caught([&] { s.storage->createCommitData(offered); });
            if (c.outcome == Outcome::Unmergeable) {
                EXPECT_EQ(refused.code(), 2) << refused.what();
                EXPECT_NE(refused.message().find(kUnmergeable), std::string::npos) << refused.what();
            } else {
                KorvidTest::expectError(refused, "Korvid.CommitDatabaseSQLite", "CommitErrors", 0,
                                        "Missing commit " + s.ids.at(c.missing).encoded() + ". Commit " +
                                            s.ids.at(c.neededBy).encoded() + " needs it.");
            }
            EXPECT_FALSE(s.storage->commitExists(idOf(offered)));
            EXPECT_FALSE(s.storage->inTransaction());
        }
    }
}

// The store's check walking a long line counts every row it passes: a stop
// asked for half way ends it, and the Merge is not stored.
TEST(CommitAncestry, TheStoresCheckOfALongLineStopsHalfWay) {
    constexpr int kLine = 3 * static_cast<int>(WaitCheck::itemsPerAsk);
    TempFolder folder;
    const auto storage = CommitDatabaseSQLite::create(folder / "line.db", "");
    // A side commit on the root stored second: Merge(side, head) walks the
    // whole line down to it.
    storage->beginTransaction(TransactionMode::Immediate);
    const auto root = mutations(CommitId::Invalid(), "root");
    const auto side = mutations(idOf(root), "side", Blob{1});
    ASSERT_TRUE(storage->createCommitData(root));
    ASSERT_TRUE(storage->createCommitData(side));
    CommitId head = idOf(root);
    for (int i = 0; i < kLine; ++i) {
        const auto next = mutations(head, "c" + std::to_string(i));
        ASSERT_TRUE(storage->createCommitData(next));
        head = idOf(next);
    }
    storage->commit();
    const auto offered = merge(idOf(side), head);
    for (const int stopAt : {0, 1, 2}) {
        SCOPED_TRACE("stopped at ask " + std::to_string(stopAt));
        WaitCheck::poll("Korvid.Test", "reset");
        KorvidTest::armAsks(stopAt);
        bool interrupted = false;
        {
            const WaitCheck::Scope checked(&KorvidTest::stopAtAsk);
            try {
                storage->createCommitData(offered);
            } catch (const WaitInterruption& stop) {
                interrupted = true;
                EXPECT_EQ(stop.error().domain(), "WaitErrors");
            }
        }
        EXPECT_EQ(interrupted, stopAt != 0);
        EXPECT_EQ(storage->commitExists(idOf(offered)), stopAt == 0);
        EXPECT_FALSE(storage->inTransaction());
        if (stopAt == 0) {
            // The rows between the two, every one counted.
            EXPECT_GE(KorvidTest::g_asksCounted.load(), 2);
            storage->deleteCommit(idOf(offered));
        }
    }
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

namespace {

// r - c - x, then s on r, as korvid writes them, in a file at `path`.
struct History {
    std::shared_ptr<CommitData> r = mutations(CommitId::Invalid(), "r");
    std::shared_ptr<CommitData> c = mutations(idOf(r), "c");
    std::shared_ptr<CommitData> x = mutations(idOf(c), "x");
    std::shared_ptr<CommitData> s = mutations(idOf(r), "s", Blob{1});

    explicit History(const fs::path& path) {
        const auto storage = CommitDatabaseSQLite::create(path, "");
        for (const auto& row : {r, c, x, s})
            EXPECT_TRUE(storage->createCommitData(row));
    }
};

// Moves c and x above s through `storage`: each deleted (a head then) and
// stored again, the file still in order.
void storeAgain(CommitDatabasing& storage, const History& h) {
    storage.deleteCommit(idOf(h.x));
    storage.deleteCommit(idOf(h.c));
    ASSERT_TRUE(storage.createCommitData(h.c));
    ASSERT_TRUE(storage.createCommitData(h.x));
}

} // namespace

// A facade meets c and x; then two of its commits are deleted and stored
// again above s: what the facade remembers of where c and x lay no longer
// holds, and its answers and the Merges it builds must rest on the file as
// it is.
TEST(CommitAncestry, TheFacadeFollowsCommitsStoredAgainAboveOthers) {
    struct Case {
        const char* name;
        bool served;
        std::function<void(CommitDatabase& facade, const fs::path& path, const History& h)> move;
    };
    const std::vector<Case> cases = {
        {"by another connection", false,
         [&](CommitDatabase&, const fs::path& path, const History& h) {
             storeAgain(*CommitDatabaseSQLite::open(path, false), h);
         }},
        {"by the facade's own connection, past the facade", false,
         [&](CommitDatabase& facade, const fs::path&, const History& h) {
             storeAgain(*facade.commitDatabasing(), h);
         }},
        // The facade meets c above s inside the transaction, which then
        // takes the move back.
        {"in a transaction rolled back", false,
         [&](CommitDatabase& facade, const fs::path&, const History& h) {
             const auto& storage = facade.commitDatabasing();
             storage->beginTransaction(TransactionMode::Immediate);
             storeAgain(*storage, h);
             EXPECT_FALSE(facade.isAncestor(idOf(h.c), idOf(h.s)));
             EXPECT_TRUE(facade.isAncestor(idOf(h.c), idOf(h.x)));
             storage->rollback();
         }},
        {"by another connection, served", true,
         [&](CommitDatabase&, const fs::path& path, const History& h) {
             storeAgain(*CommitDatabaseSQLite::open(path, false), h);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path path = folder / "moved.db";
        const History h(path);
        std::optional<KorvidTest::TestCommitServer> server;
        if (c.served)
            server.emplace(path, Socket::createPassiveLocal(folder.file("s")), true);
        const auto facade = c.served ? CommitDatabase::connectLocal(folder.file("s")) : CommitDatabase::open(path, false);
        EXPECT_TRUE(facade->isAncestor(idOf(h.c), idOf(h.x)));
        c.move(*facade, path, h);
        EXPECT_TRUE(facade->isAncestor(idOf(h.c), idOf(h.x)));
        EXPECT_TRUE(facade->isAncestor(idOf(h.r), idOf(h.x)));
        EXPECT_FALSE(facade->isAncestor(idOf(h.s), idOf(h.x)));
        EXPECT_FALSE(facade->isMergeable(idOf(h.x), idOf(h.c)));
        EXPECT_TRUE(facade->isMergeable(idOf(h.x), idOf(h.s)));
        const Error refused = caught([&] { facade->mergeCommit("merge", idOf(h.x), idOf(h.c)); });
        EXPECT_EQ(refused.code(), 2) << refused.what();
        EXPECT_NE(refused.message().find(kUnmergeable), std::string::npos) << refused.what();
        // Nothing was stored on x, and a Merge of two diverged commits is.
        EXPECT_EQ(CommitDatabase::open(path, true)->headCommitIds(), (std::set<CommitId>{idOf(h.x), idOf(h.s)}));
        const CommitId merged = facade->mergeCommit("merge", idOf(h.x), idOf(h.s));
        EXPECT_EQ(CommitDatabase::open(path, true)->headCommitIds(), (std::set<CommitId>{merged}));
        if (server)
            server->stop();
    }
}

// The merge bases a facade told, asked again once another connection moved
// c and x above s: the facade answers as a fresh one does, local or served.
TEST(CommitAncestry, TheMergeBasesAFacadeToldFollowCommitsStoredAgain) {
    for (const bool served : {false, true}) {
        SCOPED_TRACE(served ? "served" : "local");
        TempFolder folder;
        const fs::path path = folder / "moved.db";
        const History h(path);
        std::optional<KorvidTest::TestCommitServer> server;
        if (served)
            server.emplace(path, Socket::createPassiveLocal(folder.file("s")), true);
        const auto facade = served ? CommitDatabase::connectLocal(folder.file("s")) : CommitDatabase::open(path, false);
        const auto bases = [&](const std::shared_ptr<CommitDatabase>& database) {
            std::vector<std::optional<CommitId>> told;
            for (const auto& [a, b] : {std::pair{h.x, h.s}, std::pair{h.s, h.x}, std::pair{h.c, h.x}, std::pair{h.s, h.c}})
                told.push_back(CommitMergeAnalyzer::mergeBase(database, idOf(a), idOf(b)));
            return told;
        };
        const std::vector<std::optional<CommitId>> expected{idOf(h.r), idOf(h.r), idOf(h.c), idOf(h.r)};
        EXPECT_EQ(bases(facade), expected);
        storeAgain(*CommitDatabaseSQLite::open(path, false), h);
        EXPECT_EQ(bases(facade), bases(CommitDatabase::open(path, true)));
        EXPECT_EQ(bases(facade), expected);
        if (server)
            server->stop();
    }
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

namespace {

// The thread's processor time: a stop waits for the work between two asks,
// which other processes on the same cores stretch on the clock alone.
double workedSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<double> g_asks;

bool recordAsk() {
    g_asks.push_back(workedSeconds());
    return false;
}

} // namespace

// A line of large rows above a side commit on the root: each walk between
// the side and the head reads and checks every row of the line, and asks
// the wait check along it between pieces of bounded work, not once in many
// rows' worth of reading and hashing.
TEST(CommitAncestry, AWalkThroughLargeRowsAsksTheWaitCheckAlongIt) {
    constexpr int kRows = 120;
    constexpr std::size_t kRowBytes = std::size_t(512) << 10;
    TempFolder folder;
    const fs::path path = folder / "large.db";
    CommitId side, head;
    {
        const auto storage = CommitDatabaseSQLite::create(path, "");
        const auto root = mutations(CommitId::Invalid(), "root");
        const auto aside = mutations(idOf(root), "side", Blob{1});
        ASSERT_TRUE(storage->createCommitData(root));
        ASSERT_TRUE(storage->createCommitData(aside));
        side = idOf(aside);
        head = idOf(root);
        storage->beginTransaction(TransactionMode::Immediate);
        for (int i = 0; i < kRows; ++i) {
            const auto row = mutations(head, "c" + std::to_string(i), Blob(kRowBytes, static_cast<uint8_t>(i)));
            ASSERT_TRUE(storage->createCommitData(row));
            head = idOf(row);
        }
        storage->commit();
    }
    struct Walk {
        const char* name;
        std::function<void(const std::shared_ptr<CommitDatabase>&)> run;
    };
    const std::vector<Walk> walks = {
        {"isMergeable", [&](const auto& db) { EXPECT_TRUE(db->isMergeable(side, head)); }},
        {"isAncestor", [&](const auto& db) { EXPECT_FALSE(db->isAncestor(side, head)); }},
        {"mergeBase", [&](const auto& db) { EXPECT_TRUE(CommitMergeAnalyzer::mergeBase(db, side, head)); }},
        {"state", [&](const auto& db) { CommitStateBuilder::state(db, head); }},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        const auto database = CommitDatabase::open(path, true);
        g_asks.clear();
        const double started = workedSeconds();
        {
            const WaitCheck::Scope check(&recordAsk);
            walk.run(database);
        }
        const double ended = workedSeconds();
        double longest = 0;
        double last = started;
        for (const double ask : g_asks) {
            longest = std::max(longest, ask - last);
            last = ask;
        }
        longest = std::max(longest, ended - last);
        // A walk that reads the links alone (the merge base streams them)
        // ends within milliseconds: a stop waits no longer than that.
        constexpr double kShortWalk = 0.02;
        EXPECT_LT(longest, std::max((ended - started) / 8, kShortWalk))
            << g_asks.size() << " asks in " << ended - started << " s";
    }
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

// Another connection writes after the facade's answers that two commits
// diverged and before it stores their Merge: the store then asks the
// ancestry again, as it asks a peer's Merge, rather than take the answers.
TEST(CommitAncestry, AMergeIsCheckedByTheStoreWhenTheFileMovedAfterTheAnswers) {
    TempFolder folder;
    const fs::path path = folder / "moved.db";
    const auto r = mutations(CommitId::Invalid(), "r");
    const auto x = mutations(idOf(r), "x");
    const auto s = mutations(idOf(r), "s", Blob{1});
    {
        const auto storage = CommitDatabaseSQLite::create(path, "");
        for (const auto& row : {r, x, s})
            ASSERT_TRUE(storage->createCommitData(row));
    }
    struct Case {
        const char* name;
        bool moved;
    };
    for (const Case& c : {Case{"the file as answered", false}, Case{"the file moved since", true}}) {
        SCOPED_TRACE(c.name);
        const auto storage = CommitDatabaseSQLite::open(path, false);
        const auto facade = CommitDatabase::make(storage);
        EXPECT_TRUE(facade->isMergeable(idOf(x), idOf(s)));
        KorvidTest::StatementTrace trace(storage->sqlite()->handle());
        bool checked = false;
        // The answers' look at the file, then the one just before the store.
        trace.onceAt("PRAGMA data_version", [&] {
            trace.onceAt("PRAGMA data_version", [&] {
                if (c.moved) {
                    ASSERT_TRUE(CommitDatabaseSQLite::open(path, false)
                                    ->createCommitData(mutations(idOf(r), c.name, Blob{2})));
                }
                trace.onceAt(kPassOfTheCheck, [&] { checked = true; });
            });
        });
        const CommitId merged = facade->mergeCommit("merge", idOf(x), idOf(s));
        EXPECT_TRUE(storage->commitExists(merged));
        EXPECT_EQ(checked, c.moved);
        storage->deleteCommit(merged);
    }
}

} // namespace KORVID_UNITY_ID
