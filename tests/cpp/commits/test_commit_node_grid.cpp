#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitNode.h"
#include "Korvid_CommitNodeGrid.h"
#include "Korvid_CommitNodeGridBuilder.h"
#include "Korvid_Error.h"
#include "Korvid_SQLiteTableCommit.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// Histories written header by header, with chosen times, into the table
// itself. Ids count down as commits are added, so that their order is not
// the order of time.
struct Tree {
    std::shared_ptr<CommitDatabase> database = CommitDatabase::createInMemory();
    std::map<std::string, CommitId> ids;
    uint32_t next = 0;

    CommitId idOf(const std::string& label) const {
        const auto found = ids.find(label);
        return found == ids.end() ? CommitId::Invalid() : found->second;
    }
    CommitId add(const std::string& label, const std::string& parent, double time,
                 const std::string& target = "") {
        CommitId::Bytes bytes{};
        const uint32_t n = 0xffffffffu - next++;
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(n >> (24 - 8 * i));
        const CommitId id(bytes);
        const CommitType type = target.empty() ? CommitType::Mutations : CommitType::Merge;
        // Rows as a file may hold them: the storage would refuse these ids,
        // which are not their content's.
        const auto storage = std::static_pointer_cast<CommitDatabaseSQLite>(database->commitDatabasing());
        SQLiteTableCommit::createCommitData(
            storage->sqlite(),
            CommitData::make(CommitHeader::make(id, idOf(parent), label, type, idOf(target), time), Blob()));
        ids[label] = id;
        return id;
    }
};

struct Step {
    std::string label, parent;
    double time;
    std::string target = {};
};

} // namespace

// The worked histories: where every cell lands.
TEST(CommitNodeGridBuilder, Lanes) {
    struct Case {
        std::string name;
        std::vector<Step> commits;
        std::map<std::string, std::pair<uint64_t, uint64_t>> cells; // label -> (row, column)
        uint64_t rowMax, columnMax;
    };
    const std::vector<Case> cases = {
        {"no commit", {}, {{"Root", {0, 0}}}, 0, 0},
        {"a straight history",
         {{"a", "", 1}, {"b", "a", 2}, {"c", "b", 3}},
         {{"Root", {0, 0}}, {"a", {1, 0}}, {"b", {2, 0}}, {"c", {3, 0}}},
         3,
         0},
        {"two first commits, the older line first",
         {{"new", "", 2}, {"old", "", 1}, {"new2", "new", 4}, {"old2", "old", 3}},
         {{"Root", {0, 0}}, {"old", {1, 0}}, {"old2", {2, 0}}, {"new", {1, 1}}, {"new2", {2, 1}}},
         2,
         1},
        {"three children, the first with two of its own",
         {{"c", "", 1}, {"z", "c", 4}, {"y", "c", 3}, {"x", "c", 2}, {"x2", "x", 6}, {"x1", "x", 5}},
         {{"Root", {0, 0}}, {"c", {1, 0}}, {"x", {2, 0}}, {"x1", {3, 0}}, {"x2", {3, 1}}, {"y", {2, 2}},
          {"z", {2, 3}}},
         3,
         3},
        {"a merge hangs under its parent only",
         {{"a", "", 1}, {"b", "a", 2}, {"c", "a", 3}, {"m", "b", 4, "c"}},
         {{"Root", {0, 0}}, {"a", {1, 0}}, {"b", {2, 0}}, {"m", {3, 0}}, {"c", {2, 1}}},
         3,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        for (const Step& commit : c.commits)
            tree.add(commit.label, commit.parent, commit.time, commit.target);
        const auto root = CommitNode::build(tree.database);
        EXPECT_EQ(root->header()->label(), "Root");
        EXPECT_EQ(root->header()->commitType(), CommitType::Mutations);
        EXPECT_EQ(root->header()->timestamp(), 0.0);
        EXPECT_EQ(root->header()->parentCommitId(), CommitId::Invalid());
        const auto grid = CommitNodeGridBuilder::build(root);
        EXPECT_EQ(grid->rowMax(), c.rowMax);
        EXPECT_EQ(grid->columnMax(), c.columnMax);
        ASSERT_EQ(grid->nodes().size(), c.cells.size());
        EXPECT_EQ(grid->root(), grid->nodes().at(CommitId::Invalid()));
        EXPECT_TRUE(grid->root()->parent().expired());
        for (const auto& [label, place] : c.cells) {
            SCOPED_TRACE(label);
            const auto& cell = grid->nodes().at(tree.idOf(label));
            EXPECT_EQ(cell->header()->label(), label);
            EXPECT_EQ(std::make_pair(cell->row(), cell->column()), place);
            EXPECT_EQ(cell->hasChildren(), cell->childCount() != 0);
            for (const auto& child : cell->children())
                EXPECT_EQ(child->parent().lock(), cell);
            if (label == "m") {
                EXPECT_EQ(cell->header()->targetCommitId(), tree.idOf("c"));
            }
        }
    }
}

// Children by time, each once, under their parent; the ids' order plays no part.
TEST(CommitNode, Build) {
    Tree tree;
    tree.add("a", "", 1);
    tree.add("late", "a", 9);
    tree.add("early", "a", 2);
    tree.add("middle", "a", 5);
    const auto root = CommitNode::build(tree.database);
    ASSERT_EQ(root->children().size(), 1u);
    const auto& a = root->children().front();
    std::vector<std::string> labels;
    for (const auto& child : a->children())
        labels.push_back(child->header()->label());
    EXPECT_EQ(labels, (std::vector<std::string>{"early", "middle", "late"}));

}

// A parent that is not stored fails the build with a korvid error naming it
// and its child, and no tree comes back: a tree without the orphan's line
// would show a history that is not the stored one.
TEST(CommitNode, BuildFailsOnAParentThatIsNotStored) {
    Tree broken;
    broken.add("a", "", 1);
    broken.add("b", "a", 2);
    broken.add("c", "b", 3);
    broken.add("other", "", 4);
    broken.database->commitDatabasing()->deleteCommit(broken.idOf("a"));
    std::shared_ptr<CommitNode> root;
    KorvidTest::expectError(KorvidTest::caught([&] { root = CommitNode::build(broken.database); }),
                            "Korvid.CommitNode", "CommitErrors", 0,
                            "Missing commit " + broken.idOf("a").encoded() + ". Commit " +
                                broken.idOf("b").encoded() + " needs it.");
    EXPECT_EQ(root, nullptr);
}

// A straight history nests nodes and cells as deep as it is long: built,
// laid out and released on a thread whose stack is 256 KiB.
TEST(CommitNodeGridBuilder, LongStraightHistoryOnASmallStack) {
    constexpr uint32_t n = 20000;
    Tree tree;
    const auto storage = tree.database->commitDatabasing();
    storage->beginTransaction(TransactionMode::Deferred);
    std::string parent;
    for (uint32_t i = 0; i < n; ++i) {
        const std::string label = std::to_string(i);
        tree.add(label, parent, 1.0 + i);
        parent = label;
    }
    storage->commit();
    KorvidTest::onSmallStack(256 * 1024, [&] {
        auto root = CommitNode::build(tree.database);
        auto grid = CommitNodeGridBuilder::build(root);
        EXPECT_EQ(grid->rowMax(), n);
        EXPECT_EQ(grid->columnMax(), 0u);
        EXPECT_EQ(grid->nodes().at(tree.idOf(parent))->row(), n);
        grid.reset();
        root.reset();
    });
}

} // namespace KORVID_UNITY_ID
