// States made from kept steps against the full walk, and the cache of heads.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitMergeAnalyzer.h"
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
    // A disabled action stays in the list with ":0" instead of dropping out, so one comparison
    // covers order, flags and length. A decision has no entry of its own: commits A and B followed
    // by a Disable of A give "B:1", "A:0".
    for (const auto& action : actions)
        out.push_back(f.labelOf(action->header()->commitId()) + (action->enabled() ? ":1" : ":0"));
    return out;
}

// The actions, and the texts of instances 1..3.
std::vector<std::string> summary(const CommitFixture& f, const std::shared_ptr<CommitState>& state) {
    std::vector<std::string> out = listed(f, state->evalActions());
    // The three texts come last whatever the number of actions.
    // StoreUndoRedoAndDecisionsFollowTheWalk counts on this when it cuts a summary down to its
    // last three lines, so a line added after them would break that test.
    for (uint8_t n = 1; n <= 3; ++n)
        out.push_back(f.textAt(*state, n));
    return out;
}

// The reference the tests compare with. Each call makes its own facade over the same stored
// commits, so nothing that an earlier state left on `f.database` or on another facade can reach
// the expected value. The price is a full walk per call.
std::vector<std::string> walked(const CommitFixture& f, const CommitId& commitId) {
    return summary(f, CommitStateBuilder::walkedState(CommitDatabase::make(f.database->commitDatabasing()), commitId));
}

// A random history of texts set, decisions and merges.
std::vector<std::string> randomHistory(CommitFixture& f, unsigned seed, int commits, bool merges) {
    return KorvidTest::randomHistory(f, seed, commits, merges,
                                     [&](std::mt19937& random, const std::string& label, CommitMutableState& state) {
                                         // The label doubles as the text, so a mismatch in a
                                         // summary names the commit whose write was wrongly seen
                                         // or missed. Three keys for over a hundred commits make
                                         // overwrites frequent, and they are the same instances
                                         // 1..3 that `summary` reads.
                                         state.set(f.texts, f.key(static_cast<uint8_t>(1 + random() % 3)),
                                                   CommitFixture::text(label));
                                     });
}

} // namespace

// Which kept steps a state can start from depends on what the facade was asked before. The same
// history is therefore read twice, in the order it grew and in a shuffled one, and both must agree
// with a walk that starts from nothing.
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
        // Seeded from the case, so a failing order comes back on the next run with the same
        // standard library.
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
    // The shared line is A, B, X, C, where X disables B. Its actions at C are C, B and A, with B
    // flagged off and X absent from the list. The cases then differ only in the commits they put
    // on C.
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
        // Labels from the bottom up. The first must have C as its parent and each later one the
        // label before it, because the loop feeds the steps of one into `child` for the next: M
        // sits on C, DM on M, EM on DM.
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
            // The two starts hold the same actions but not the same knowledge. Steps read down the
            // parent line also know the decisions met there, while a bare list of actions carries
            // only the resulting flags.
            auto steps = readInOneWalk ? CommitStateSteps::fromParentLine(*facade, f["C"])
                                       : CommitStateSteps::fromActions(walkedActions("C"));
            ASSERT_TRUE(steps);
            EXPECT_EQ(listed(f, steps->actions()), listed(f, walkedActions("C")));
            // Fixed for the whole case: putting a Mutations commit on top does not bring back
            // decisions that a list of actions never held.
            bool decisionsKnown = readInOneWalk;
            for (const auto& label : c.onTop) {
                SCOPED_TRACE(label);
                const CommitType type = facade->links(f[label]).commitType;
                steps = CommitStateSteps::child(*facade, f[label], steps);
                // Without the decisions of the walk a decision needs a full walk.
                if (type != CommitType::Mutations && !decisionsKnown) {
                    // `child` answers with null here, and the case must end because the next label
                    // would have no steps to stand on. Starting from actions, {"M", "DM", "EM"}
                    // checks M and stops at DM, while {"DA", "M2"} stops at once and never reaches
                    // M2.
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
    // Taken before the move. Moving a vector hands over its buffer, so finding the same address in
    // the steps afterwards shows that the actions were neither copied nor rebuilt. `expected` is
    // also made first, since `actions` can't be relied on once moved from.
    const auto* elements = actions.data();
    const auto steps = CommitStateSteps::fromActions(std::move(actions));
    EXPECT_EQ(steps->actions().data(), elements);
    EXPECT_EQ(listed(f, steps->actions()), expected);
    // Three commits but two actions, as X only changes the flag of A.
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
    // Holds the Mutations commits alone, so decisions here never target another decision. It is
    // not cut back on undo, which means a random pick can be a commit the store has since stepped
    // away from.
    std::vector<CommitId> made;
    for (int i = 0; i < 400; ++i) {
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
            // With nothing made yet, `random() % made.size()` would divide by zero. Such a turn
            // leaves the store as it was, and the comparison below still runs.
            if (!made.empty())
                store->disableCommit(made[random() % made.size()]);
            break;
        case 5:
            if (!made.empty())
                store->enableCommit(made[random() % made.size()]);
            break;
        }
        const CommitId at = store->state()->commitId();
        // The answer where the store stands at no commit, for instance after undoing the first
        // one. There is nothing to walk from then, so the three texts are given by hand and the
        // action lines are cut from `actual` to match.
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

// The length is what matters. Were each step to release the next by a nested destructor call,
// 30000 of them on 64 KiB would have about two bytes each, so the test can only pass if the
// release does not recurse once per commit.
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
    // Runs from the head to the first commit, so `line[0]` is the newest, the same order as the
    // actions. That lets the check below compare both by index.
    for (CommitId at = state->commitId(); at.isValid(); at = f.database->links(at).parentCommitId)
        line.push_back(at);
    const auto facade = CommitDatabase::make(f.database->commitDatabasing());
    // `line[29900]` is the hundredth commit from the start, so one walk reads 100 commits. The
    // loop then begins at index 29899, its direct child, and adds 29900 more down to index 0,
    // which makes the 30000 asserted next. Going the other way would offer `child` a commit whose
    // parent is not on top.
    auto steps = CommitStateSteps::fromParentLine(*facade, line[line.size() - 100]);
    for (std::size_t i = line.size() - 100; i-- > 0;)
        steps = CommitStateSteps::child(*facade, line[i], steps);
    ASSERT_EQ(steps->size(), 30000u);
    for (std::size_t i = 0; i < line.size(); ++i) {
        ASSERT_EQ(steps->actions()[i]->header()->commitId(), line[i]);
        ASSERT_TRUE(steps->actions()[i]->enabled());
    }
    // The store and the database go before `state` and `steps`. If either still shared the list,
    // the resets below would merely drop a reference and the real release would happen later, on
    // the ordinary stack.
    store->close();
    f.database.reset();
    // The last owner of the list lets it go on a 64 KiB stack.
    onSmallStack(64 * 1024, [&] { state.reset(); });
    onSmallStack(64 * 1024, [&] { steps.reset(); });
}

// A history as a list of commits: 's' sets the text of instance `n` to the
// label, 'd' and 'e' decide on `other`, 'm' merges `other` into `parent`.
struct Made {
    char kind;
    const char* label;
    const char* parent;
    // Read by 'd', 'e' and 'm' only. An 's' entry that sets an instance other than 1 still has to
    // fill it in to reach `n`, as in {'s', "B", "A", "", 2}.
    const char* other = "";
    uint8_t n = 1;
};

// Commits are made in list order, so an entry may name only labels that come before it. Note the
// swap: an entry gives its label first, while the fixture's calls take the parent first.
void build(CommitFixture& f, const std::vector<Made>& history) {
    for (const Made& made : history)
        switch (made.kind) {
        case 's': f.setText(made.parent, made.label, made.n, made.label); break;
        case 'd': f.disable(made.parent, made.label, made.other); break;
        case 'e': f.enable(made.parent, made.label, made.other); break;
        case 'm': f.merge(made.parent, made.label, made.other); break;
        }
}

// The state of a Merge and of the virtual merge of its two commits, made
// from the parent's steps with the merged branch in front, against the full
// walk: the same actions, flags, order and documents on a facade that keeps
// nothing, one that keeps the parent's state, and the one the history was
// made on.
TEST(CommitStateSteps, AMergesStateIsItsBranchInFrontOfItsParents) {
    struct Case {
        const char* name;
        std::vector<Made> history;
    };
    // Each history must contain a first commit "A" and end in a Merge "M", and leave "N" and "DN"
    // free, since the loop below uses these names. In a Merge the parent is ours and `other` is
    // theirs. In the criss-cross, X and Y merge B1 and C1 in opposite directions, so B2 and C2
    // share both and neither descends from the other: there is no single base to start from.
    const std::vector<Case> cases = {
        {"two lines",
         {{'s', "A", ""}, {'s', "B", "A", "", 2}, {'s', "C", "B"}, {'s', "D", "C", "", 3}, {'s', "T1", "B", "", 2},
          {'s', "T2", "T1", "", 3}, {'m', "M", "D", "T2"}}},
        {"a criss-cross",
         {{'s', "A", ""}, {'s', "B1", "A", "", 2}, {'s', "C1", "A", "", 3}, {'m', "X", "B1", "C1"},
          {'m', "Y", "C1", "B1"}, {'s', "B2", "X", "", 1}, {'s', "C2", "Y", "", 2}, {'m', "M", "B2", "C2"}}},
        {"theirs disables a commit of ours' line",
         {{'s', "A", ""}, {'s', "B", "A", "", 2}, {'s', "C", "B"}, {'s', "D", "C", "", 3}, {'d', "T1", "B", "A"},
          {'s', "T2", "T1", "", 2}, {'m', "M", "D", "T2"}}},
        {"theirs enables what ours disabled",
         {{'s', "A", ""}, {'s', "B", "A", "", 2}, {'d', "DA", "B", "A"}, {'s', "C", "DA", "", 3},
          {'e', "T1", "B", "A"}, {'s', "T2", "T1", "", 1}, {'m', "M", "C", "T2"}}},
        {"theirs disables a decision below the base",
         {{'s', "A", ""}, {'d', "DA", "A", "A"}, {'s', "B", "DA", "", 2}, {'s', "C", "B", "", 3},
          {'d', "T1", "B", "DA"}, {'m', "M", "C", "T1"}}},
        {"theirs disables one of its own and one of ours",
         {{'s', "A", ""}, {'s', "B", "A", "", 2}, {'s', "C", "B", "", 3}, {'s', "T1", "B", "", 3},
          {'d', "T2", "T1", "T1"}, {'d', "T3", "T2", "C"}, {'d', "T4", "T3", "B"}, {'m', "M", "C", "T4"}}},
        {"merges below the base",
         {{'s', "A", ""}, {'s', "S1", "A", "", 2}, {'s', "B", "A", "", 3}, {'m', "M0", "B", "S1"},
          {'s', "C", "M0"}, {'s', "D", "C", "", 2}, {'s', "T1", "M0", "", 3}, {'m', "M", "D", "T1"}}},
        {"merges below the base, theirs deciding on one side of it",
         {{'s', "A", ""}, {'s', "S1", "A", "", 2}, {'s', "B", "A", "", 3}, {'m', "M0", "B", "S1"},
          {'s', "C", "M0"}, {'d', "T1", "M0", "S1"}, {'m', "M", "C", "T1"}}},
        {"a disabled Merge in theirs' branch",
         {{'s', "A", ""}, {'s', "B", "A", "", 2}, {'s', "C", "B", "", 3}, {'s', "T1", "B", "", 3},
          {'s', "U1", "B", "", 1}, {'m', "TM", "T1", "U1"}, {'d', "T2", "TM", "TM"}, {'m', "M", "C", "T2"}}},
        {"ours' Merge disabled by theirs",
         {{'s', "A", ""}, {'s', "S", "A", "", 2}, {'s', "B", "A", "", 3}, {'m', "OM", "B", "S"},
          {'s', "C", "OM"}, {'d', "T1", "OM", "OM"}, {'m', "M", "C", "T1"}}},
        {"theirs merged ours' line before",
         {{'s', "A", ""}, {'s', "B", "A", "", 2}, {'s', "C", "B", "", 3}, {'s', "T1", "A", "", 3},
          {'m', "TM", "T1", "B"}, {'s', "D", "C"}, {'d', "T2", "TM", "A"}, {'m', "M", "D", "T2"}}},
        {"a Merge of a Merge",
         {{'s', "A", ""}, {'s', "B", "A", "", 2}, {'s', "T1", "A", "", 3}, {'m', "M1", "B", "T1"},
          {'s', "T2", "A", "", 1}, {'m', "M", "M1", "T2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommitFixture f;
        build(f, c.history);
        const auto merge = f.database->links(f["M"]);
        const auto fresh = [&] { return CommitDatabase::make(f.database->commitDatabasing()); };
        const auto expected = walked(f, f["M"]);
        EXPECT_EQ(summary(f, CommitStateBuilder::state(fresh(), f["M"])), expected);
        const auto keepsParent = fresh();
        // Called only for what it leaves behind: the facade now keeps the steps of the Merge's
        // parent, so the next line can build on them instead of starting from nothing.
        CommitStateBuilder::state(keepsParent, merge.parentCommitId);
        EXPECT_EQ(summary(f, CommitStateBuilder::state(keepsParent, f["M"])), expected);
        EXPECT_EQ(summary(f, CommitStateBuilder::state(f.database, f["M"])), expected);
        // The virtual merge of the two is the Merge's state at no commit.
        for (const auto& facade : {fresh(), keepsParent}) {
            const auto virtualMerge =
                CommitStateBuilder::mergeState(facade, merge.parentCommitId, merge.targetCommitId);
            // A virtual merge is not stored, so it has no id of its own. Only its actions and
            // documents can be compared with those of M.
            EXPECT_FALSE(virtualMerge->commitId().isValid());
            EXPECT_EQ(summary(f, virtualMerge), expected);
        }
        // A commit on top of the Merge, made from its steps.
        f.setText("M", "N", 2, "n");
        // A lies under both sides of every case, so this decision has to reach through the Merge's
        // steps to the far end of the list, while N only adds on top.
        f.disable("N", "DN", "A");
        for (const char* top : {"N", "DN"}) {
            SCOPED_TRACE(top);
            EXPECT_EQ(summary(f, CommitStateBuilder::state(f.database, f[top])), walked(f, f[top]));
        }
    }
}

// The same over random histories: every stored Merge, its virtual merge,
// and what each commit reaches that another does not, against the ancestry.
TEST(CommitStateSteps, MergesAndBranchesOfRandomHistoriesFollowTheirAncestry) {
    for (const unsigned seed : {3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        CommitFixture f;
        const auto labels = randomHistory(f, seed, 120, true);
        const auto facade = CommitDatabase::make(f.database->commitDatabasing());
        for (const auto& label : labels) {
            const auto links = facade->links(f[label]);
            if (links.commitType != CommitType::Merge)
                continue;
            SCOPED_TRACE(label);
            const auto expected = walked(f, f[label]);
            // A new facade for each virtual merge, so it can't lean on states built for earlier
            // Merges. The stored Merge is read on the shared `facade`, where those states may be
            // kept.
            const auto virtualMerge = CommitStateBuilder::mergeState(CommitDatabase::make(f.database->commitDatabasing()),
                                                                     links.parentCommitId, links.targetCommitId);
            EXPECT_EQ(summary(f, virtualMerge), expected);
            EXPECT_EQ(summary(f, CommitStateBuilder::state(facade, f[label])), expected);
        }
        std::mt19937 random(seed);
        for (int i = 0; i < 60; ++i) {
            const std::string& one = labels[random() % labels.size()];
            const std::string& other = labels[random() % labels.size()];
            SCOPED_TRACE(one + " without " + other);
            // Worked out the slow way, by asking the ancestry about every commit, so that it
            // shares no shortcut with `reachedOnlyFrom`.
            std::set<CommitId> expected;
            for (const auto& label : labels)
                if (facade->isAncestor(f[label], f[one]) && !facade->isAncestor(f[label], f[other]))
                    expected.insert(f[label]);
            bool reaches = false;
            const auto only = facade->reachedOnlyFrom(f[one], f[other], &reaches);
            ASSERT_TRUE(only);
            EXPECT_EQ(reaches, facade->isAncestor(f[other], f[one]));
            EXPECT_EQ(std::set<CommitId>(only->begin(), only->end()), expected);
            // The sets above hide repeats, so the sizes are compared too: a commit listed twice
            // would pass the line before and fail here.
            EXPECT_EQ(only->size(), expected.size());
            // The one common ancestor no other one descends from, if one.
            std::vector<CommitId> maximal;
            // Gathers the common ancestors that have no other common ancestor above them. With A,
            // B on A, and two lines starting from B, both A and B are shared, but A is below B and
            // only B remains. In a criss-cross two remain, and `mergeBase` is expected to give
            // none.
            for (const auto& label : labels) {
                const CommitId c = f[label];
                if (!facade->isAncestor(c, f[one]) || !facade->isAncestor(c, f[other]))
                    continue;
                bool below = false;
                for (const auto& higher : labels)
                    below = below || (f[higher] != c && facade->isAncestor(f[higher], f[one]) &&
                                      facade->isAncestor(f[higher], f[other]) && facade->isAncestor(c, f[higher]));
                // The search keeps one commit from being counted twice should two labels stand for
                // it, which would turn a single base into none.
                if (!below && std::find(maximal.begin(), maximal.end(), c) == maximal.end())
                    maximal.push_back(c);
            }
            const std::optional<CommitId> base =
                maximal.size() == 1 ? std::optional<CommitId>(maximal.front()) : std::nullopt;
            EXPECT_EQ(CommitMergeAnalyzer::mergeBase(facade, f[one], f[other]), base);
        }
    }
}

TEST(CommitStateSteps, HeadsFollowWritesOfThisAndOtherConnections) {
    const KorvidTest::TempFolder folder;
    const auto path = folder.path() / "heads.db";
    CommitFixture f(CommitDatabase::create(path, ""));
    f.setText("", "A", 1, "a");
    f.setText("A", "B", 1, "b");
    EXPECT_EQ(f.database->headCommitIds(), std::set<CommitId>{f["B"]});
    // Asked twice with no write between, so the second answer may come from the cache and must be
    // the same.
    EXPECT_EQ(f.database->headCommitIds(), std::set<CommitId>{f["B"]});

    // Another process commits on A: a second head.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Failure is the default. Only getting past the last write sets 0, so an exception in the
        // child reaches the parent as a failed exit status.
        int code = 1;
        try {
            CommitFixture other(CommitDatabase::open(path, false));
            // The new fixture knows no labels, so "A" has to be tied to its id before it can be
            // named as a parent.
            other.named("A", f["A"]);
            other.setText("A", "C", 2, "c");
            code = 0;
        } catch (...) {
        }
        // Leaves at once, without unwinding. A normal return would run the destructors of the
        // inherited `f` and `folder` in the child and carry on with the remaining tests in a
        // second process.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // B and C. C was written through another connection, so a cache refreshed only by this
    // connection's own writes would still answer with B alone.
    EXPECT_EQ(f.database->headCommitIds().size(), 2u);
    EXPECT_EQ(f.database->headCommitIds().count(f["B"]), 1u);

    // This connection's own writes, and a transaction rolled back.
    f.setText("B", "D", 1, "d");
    // D sits on B and takes its place as a head. C is untouched by this.
    EXPECT_EQ(f.database->headCommitIds().count(f["D"]), 1u);
    EXPECT_EQ(f.database->headCommitIds().count(f["B"]), 0u);
    f.database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
    f.setText("D", "E", 1, "e");
    // Heads read inside the transaction include its uncommitted writes. That makes the rollback
    // the hard part: whatever was kept while E existed must go, and D, which E had replaced, must
    // be a head again.
    EXPECT_EQ(f.database->headCommitIds().count(f["E"]), 1u);
    f.database->commitDatabasing()->rollback();
    EXPECT_EQ(f.database->headCommitIds().count(f["E"]), 0u);
    EXPECT_EQ(f.database->headCommitIds().count(f["D"]), 1u);
}

} // namespace KORVID_UNITY_ID
