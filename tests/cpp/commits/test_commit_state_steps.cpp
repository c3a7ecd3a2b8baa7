// States made from kept steps against the full walk, and the cache of heads.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStateSteps.h"
#include "Korvid_CommitStore.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::CommitFixture;
using KorvidTest::onSmallStack;

namespace {

// label:enabled of each action, newest first.
std::vector<std::string> listed(const CommitFixture& f, const CommitStateSteps::EvalActions& actions) {
    std::vector<std::string> out;
    for (const auto& action : actions)
        out.push_back(f.labelOf(action->header()->commitId()) + (action->enabled() ? ":1" : ":0"));
    return out;
}

// The actions, and the texts of instances 1..3.
std::vector<std::string> summary(const CommitFixture& f, const std::shared_ptr<CommitState>& state) {
    std::vector<std::string> out = listed(f, state->evalActions());
    for (uint8_t n = 1; n <= 3; ++n)
        out.push_back(f.textAt(*state, n));
    return out;
}

std::vector<std::string> walked(const CommitFixture& f, const CommitId& commitId) {
    return summary(f, CommitStateBuilder::walkedState(CommitDatabase::make(f.database->commitDatabasing()), commitId));
}

// A random history of texts set, decisions and merges.
std::vector<std::string> randomHistory(CommitFixture& f, unsigned seed, int commits, bool merges) {
    return KorvidTest::randomHistory(f, seed, commits, merges,
                                     [&](std::mt19937& random, const std::string& label, CommitMutableState& state) {
                                         state.set(f.texts, f.key(static_cast<uint8_t>(1 + random() % 3)),
                                                   CommitFixture::text(label));
                                     });
}

} // namespace

TEST(CommitStateSteps, KeptStepsGiveTheWalkedState) {
    struct Case {
        const char* name;
        unsigned seed;
        bool merges;
    };
    const std::vector<Case> cases = {
        {"straight line of decisions", 1, false}, {"another line", 2, false},
        {"with merges", 3, true},                 {"more merges", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommitFixture f;
        // Built while growing: each new commit's state comes from its parent's kept steps.
        const auto labels = randomHistory(f, c.seed, 140, c.merges);
        for (const auto& label : labels) {
            SCOPED_TRACE(label);
            EXPECT_EQ(summary(f, CommitStateBuilder::state(f.database, f[label])), walked(f, f[label]));
        }
        // In a shuffled order on a facade that keeps nothing yet: parents
        // kept or not, walks down the parent line, full walks.
        const auto facade = CommitDatabase::make(f.database->commitDatabasing());
        auto shuffled = labels;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(c.seed));
        for (const auto& label : shuffled) {
            SCOPED_TRACE(label);
            EXPECT_EQ(summary(f, CommitStateBuilder::state(facade, f[label])), walked(f, f[label]));
            // The same commit again, and its parent after it.
            EXPECT_EQ(summary(f, CommitStateBuilder::state(facade, f[label])), walked(f, f[label]));
        }
    }
}

// Steps read in one walk, then commits put on them one by one, against the
// full walk of the last commit.
TEST(CommitStateSteps, ChildrenOfAWalkedLineGiveTheWalkedActions) {
    CommitFixture f;
    f.setText("", "A", 1, "a");
    f.setText("A", "B", 2, "b");
    f.disable("B", "X", "B");
    f.setText("X", "C", 3, "c");
    // Branches on C, each a case's commits on top.
    f.setText("C", "M", 1, "m");
    f.disable("C", "DA", "A");
    f.enable("C", "EB", "B");
    f.disable("C", "DX", "X");
    f.setText("DA", "M2", 2, "m2");
    f.disable("M", "DM", "M");
    f.enable("DM", "EM", "M");
    f.disable("C", "DC", "C");
    f.setText("DC", "M3", 1, "m3");

    struct Case {
        const char* name;
        std::vector<std::string> onTop;
    };
    const std::vector<Case> cases = {
        {"a Mutations commit", {"M"}},
        {"a Disable of a commit in the line", {"DA"}},
        {"an Enable of a disabled commit", {"EB"}},
        {"a Disable of the decision below", {"DX"}},
        {"a Mutations commit over a Disable", {"DA", "M2"}},
        {"a Disable of the commit on top", {"M", "DM"}},
        {"an Enable of it again", {"M", "DM", "EM"}},
        {"a Disable of the line's head, then a commit", {"DC", "M3"}},
    };
    const auto facade = CommitDatabase::make(f.database->commitDatabasing());
    const auto walkedActions = [&](const std::string& label) {
        return CommitStateBuilder::walkedState(facade, f[label])->evalActions();
    };
    for (const bool readInOneWalk : {true, false}) {
        SCOPED_TRACE(readInOneWalk ? "from the parent line" : "from a walk's actions");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto steps = readInOneWalk ? CommitStateSteps::fromParentLine(*facade, f["C"])
                                       : CommitStateSteps::fromActions(walkedActions("C"));
            ASSERT_TRUE(steps);
            EXPECT_EQ(listed(f, steps->actions()), listed(f, walkedActions("C")));
            bool decisionsKnown = readInOneWalk;
            for (const auto& label : c.onTop) {
                SCOPED_TRACE(label);
                const CommitType type = facade->links(f[label]).commitType;
                steps = CommitStateSteps::child(*facade, f[label], steps);
                // Without the decisions of the walk a decision needs a full walk.
                if (type != CommitType::Mutations && !decisionsKnown) {
                    EXPECT_FALSE(steps);
                    break;
                }
                ASSERT_TRUE(steps);
                const auto expected = walkedActions(label);
                EXPECT_EQ(listed(f, steps->actions()), listed(f, expected));
                EXPECT_EQ(steps->size(), expected.size());
                // Made once: the same list again.
                EXPECT_EQ(&steps->actions(), &steps->actions());
            }
        }
    }
}

TEST(CommitStateSteps, AWalksActionsAreHandedOutAsTheyCame) {
    CommitFixture f;
    f.setText("", "A", 1, "a");
    f.setText("A", "B", 1, "b");
    f.disable("B", "X", "A");
    const auto facade = CommitDatabase::make(f.database->commitDatabasing());
    auto actions = CommitStateBuilder::walkedState(facade, f["X"])->evalActions();
    const auto expected = listed(f, actions);
    const auto* elements = actions.data();
    const auto steps = CommitStateSteps::fromActions(std::move(actions));
    EXPECT_EQ(steps->actions().data(), elements);
    EXPECT_EQ(listed(f, steps->actions()), expected);
    EXPECT_EQ(steps->size(), 2u);

    // None, read in a walk or handed in.
    EXPECT_TRUE(CommitStateSteps::fromActions({})->actions().empty());
    EXPECT_TRUE(CommitStateSteps::empty()->actions().empty());
    EXPECT_EQ(CommitStateSteps::empty()->size(), 0u);
}

TEST(CommitStateSteps, StoreUndoRedoAndDecisionsFollowTheWalk) {
    CommitFixture f;
    const auto store = CommitStore::make();
    store->use(f.database);
    std::mt19937 random(7);
    std::vector<CommitId> made;
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        switch (random() % 6) {
        case 0:
        case 1: {
            auto mutable_ = CommitMutableState::make(store->state());
            mutable_->set(f.texts, f.key(static_cast<uint8_t>(1 + random() % 3)), CommitFixture::text(std::to_string(i)));
            store->commitMutations("m" + std::to_string(i), mutable_);
            made.push_back(store->state()->commitId());
            f.named("m" + std::to_string(i), made.back());
            break;
        }
        case 2:
            store->undo();
            break;
        case 3:
            store->redo();
            break;
        case 4:
            if (!made.empty())
                store->disableCommit(made[random() % made.size()]);
            break;
        case 5:
            if (!made.empty())
                store->enableCommit(made[random() % made.size()]);
            break;
        }
        const CommitId at = store->state()->commitId();
        std::vector<std::string> expected = {"<nil>", "<nil>", "<nil>"};
        if (at.isValid()) {
            expected = walked(f, at);
        }
        auto actual = summary(f, store->state());
        if (!at.isValid())
            actual.erase(actual.begin(), actual.end() - 3);
        EXPECT_EQ(actual, expected);
    }
}

TEST(CommitStateSteps, LongHistoryIsReleasedOnASmallStack) {
    CommitFixture f;
    const auto store = CommitStore::make();
    store->use(f.database);
    for (int i = 0; i < 30000; ++i) {
        auto mutable_ = CommitMutableState::make(store->state());
        mutable_->set(f.texts, f.key(1), CommitFixture::text(std::to_string(i)));
        store->commitMutations("m", mutable_);
    }
    auto state = store->state();
    EXPECT_EQ(state->evalActions().size(), 30000u);
    EXPECT_EQ(f.textAt(*state, 1), "29999");
    // The same commits put one by one on the first ones read in one walk.
    std::vector<CommitId> line;
    for (CommitId at = state->commitId(); at.isValid(); at = f.database->links(at).parentCommitId)
        line.push_back(at);
    const auto facade = CommitDatabase::make(f.database->commitDatabasing());
    auto steps = CommitStateSteps::fromParentLine(*facade, line[line.size() - 100]);
    for (std::size_t i = line.size() - 100; i-- > 0;)
        steps = CommitStateSteps::child(*facade, line[i], steps);
    ASSERT_EQ(steps->size(), 30000u);
    for (std::size_t i = 0; i < line.size(); ++i) {
        ASSERT_EQ(steps->actions()[i]->header()->commitId(), line[i]);
        ASSERT_TRUE(steps->actions()[i]->enabled());
    }
    store->close();
    f.database.reset();
    // The last owner of the list lets it go on a 64 KiB stack.
    onSmallStack(64 * 1024, [&] { state.reset(); });
    onSmallStack(64 * 1024, [&] { steps.reset(); });
}

TEST(CommitStateSteps, HeadsFollowWritesOfThisAndOtherConnections) {
    const KorvidTest::TempFolder folder;
    const auto path = folder.path() / "heads.db";
    CommitFixture f(CommitDatabase::create(path, ""));
    f.setText("", "A", 1, "a");
    f.setText("A", "B", 1, "b");
    EXPECT_EQ(f.database->headCommitIds(), std::set<CommitId>{f["B"]});
    EXPECT_EQ(f.database->headCommitIds(), std::set<CommitId>{f["B"]});

    // Another process commits on A: a second head.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 1;
        try {
            CommitFixture other(CommitDatabase::open(path, false));
            other.named("A", f["A"]);
            other.setText("A", "C", 2, "c");
            code = 0;
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(f.database->headCommitIds().size(), 2u);
    EXPECT_EQ(f.database->headCommitIds().count(f["B"]), 1u);

    // This connection's own writes, and a transaction rolled back.
    f.setText("B", "D", 1, "d");
    EXPECT_EQ(f.database->headCommitIds().count(f["D"]), 1u);
    EXPECT_EQ(f.database->headCommitIds().count(f["B"]), 0u);
    f.database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
    f.setText("D", "E", 1, "e");
    EXPECT_EQ(f.database->headCommitIds().count(f["E"]), 1u);
    f.database->commitDatabasing()->rollback();
    EXPECT_EQ(f.database->headCommitIds().count(f["E"]), 0u);
    EXPECT_EQ(f.database->headCommitIds().count(f["D"]), 1u);
}

} // namespace KORVID_UNITY_ID
