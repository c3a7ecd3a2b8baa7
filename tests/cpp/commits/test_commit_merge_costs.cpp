// What a merge costs against what the head's own state costs, on a long
// line with branches forked near its head and at its root: the two lines
// below the fork are read once.
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitMergeAnalysis.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_CommitEvalAction.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_ValueOpcodeEncoder.h"

#include "Korvid_TestHostileCommits.h"
#include "Korvid_TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::TempFolder;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kLine = 10000;

std::shared_ptr<CommitData> mutations(const CommitId& parent, int n) {
    const auto codec = StreamBinaryCodec::instance();
    Blob data = ValueOpcodeEncoder::encode({}, codec);
    data.push_back(static_cast<uint8_t>(n));
    data.push_back(static_cast<uint8_t>(n >> 8));
    data.push_back(static_cast<uint8_t>(n >> 16));
    return KorvidTest::commitRecord(codec, parent, "c", CommitType::Mutations, CommitId::Invalid(), 1.0, data);
}

CommitId idOf(const std::shared_ptr<CommitData>& data) { return data->header()->commitId(); }

// A line of kLine commits from the root to the head, then "recent" on the
// commit 10 below the head, "old" on the root, and the Merge of recent into
// the head, stored in that order.
struct History {
    TempFolder folder;
    fs::path path = folder / "history.db";
    CommitId root, head, recent, recentBase, old, merge;

    History() {
        const auto storage = CommitDatabaseSQLite::create(path, "");
        storage->beginTransaction(TransactionMode::Immediate);
        std::vector<CommitId> line;
        for (int i = 0; i < kLine; ++i) {
            const auto next = mutations(line.empty() ? CommitId::Invalid() : line.back(), i);
            EXPECT_TRUE(storage->createCommitData(next));
            line.push_back(idOf(next));
        }
        root = line.front();
        head = line.back();
        const auto store = [&](const std::shared_ptr<CommitData>& data) {
            EXPECT_TRUE(storage->createCommitData(data));
            return idOf(data);
        };
        recentBase = line[line.size() - 11];
        recent = store(mutations(recentBase, kLine));
        old = store(mutations(root, kLine + 1));
        merge = store(KorvidTest::commitRecord(StreamBinaryCodec::instance(), head, "merge", CommitType::Merge, recent,
                                               2.0, Blob()));
        storage->commit();
    }

    std::shared_ptr<CommitDatabase> fresh() const { return CommitDatabase::open(path, true); }
};

// Seconds `run` takes.
double timed(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return Seconds(Clock::now() - start).count();
}

// Each figure's seconds against the first one's, run by run, the figures
// in turn: the lowest of a few such ratios (a loaded machine slows single
// runs, and two runs side by side alike), and the first figure's fastest.
struct Ratios {
    std::vector<double> ratios;
    double baseline = 1e9;
};

Ratios lowestRatios(const std::vector<std::function<double()>>& figures) {
    Ratios out;
    out.ratios.assign(figures.size(), 1e9);
    for (int round = 0; round < 7; ++round) {
        const double baseline = figures[0]();
        out.baseline = std::min(out.baseline, baseline);
        for (std::size_t i = 1; i < figures.size(); ++i)
            out.ratios[i] = std::min(out.ratios[i], figures[i]() / baseline);
    }
    return out;
}

std::string against(double ratio, double baseline) {
    return std::to_string(ratio) + " times " + std::to_string(baseline * 1e3) + " ms";
}

} // namespace

// Each on a facade that has read nothing yet, against the head's state on
// one: the merge's state, virtual or stored, and its analysis read the line
// below the fork once; with the parent's state built first, the Merge's
// costs its own branch.
TEST(CommitMergeCosts, AMergesStateAndAnalysisCostAboutTheHeadsState) {
    const History h;
    const auto best = lowestRatios({
        [&] { return timed([&] { CommitStateBuilder::state(h.fresh(), h.head); }); },
        [&] {
            return timed([&] {
                EXPECT_EQ(CommitStateBuilder::state(h.fresh(), h.merge)->evalActions().size(), kLine + 1u);
            });
        },
        [&] { return timed([&] { CommitStateBuilder::mergeState(h.fresh(), h.head, h.recent); }); },
        [&] {
            return timed([&] {
                EXPECT_EQ(CommitMergeAnalyzer::analyzeMerge(h.fresh(), h.merge)->base(),
                          std::optional<CommitId>(h.recentBase));
            });
        },
        [&] { return timed([&] { CommitMergeAnalyzer::analyzeVirtualMerge(h.fresh(), h.head, h.recent); }); },
        [&] {
            const auto db = h.fresh();
            CommitStateBuilder::state(db, h.head);
            return timed([&] { CommitStateBuilder::state(db, h.merge); });
        },
    });
    const auto& r = best.ratios;
    const double head = best.baseline;
    std::printf("merge state %.2fx, virtual %.2fx, analysis %.2fx, virtual %.2fx, after the parent's %.3fx; "
                "head %.1f ms\n",
                r[1], r[2], r[3], r[4], r[5], head * 1e3);
    EXPECT_LT(r[1], 1.5) << "the Merge's state: " << against(r[1], head);
    EXPECT_LT(r[2], 1.5) << "the virtual merge's state: " << against(r[2], head);
    EXPECT_LT(r[3], 1.5) << "the Merge's analysis: " << against(r[3], head);
    EXPECT_LT(r[4], 1.5) << "the virtual merge's analysis: " << against(r[4], head);
    EXPECT_LT(r[5], 0.1) << "the Merge's state after its parent's: " << against(r[5], head);
}

// What the states hold: one list of the line's actions, shared. The
// Merge's state holds its parent's actions themselves, and after an
// analysis each side's state holds the base's.
TEST(CommitMergeCosts, AMergeAndItsAnalysisHoldTheLineOnce) {
    const History h;
    const auto shares = [](const std::shared_ptr<CommitState>& above, const std::shared_ptr<CommitState>& below,
                           std::size_t own) {
        const auto& top = above->evalActions();
        const auto& line = below->evalActions();
        if (top.size() != line.size() + own)
            return false;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (top[own + i] != line[i])
                return false;
        return true;
    };
    {
        const auto db = h.fresh();
        const auto merge = CommitStateBuilder::state(db, h.merge);
        EXPECT_TRUE(shares(merge, CommitStateBuilder::state(db, h.head), 1));
        EXPECT_TRUE(shares(CommitStateBuilder::mergeState(db, h.head, h.recent), CommitStateBuilder::state(db, h.head), 1));
    }
    const auto db = h.fresh();
    CommitMergeAnalyzer::analyzeMerge(db, h.merge);
    const auto base = CommitStateBuilder::state(db, h.recentBase);
    EXPECT_TRUE(shares(CommitStateBuilder::state(db, h.head), base, 10));
    EXPECT_TRUE(shares(CommitStateBuilder::state(db, h.recent), base, 1));
}

// The merge base of the head and a branch forked at the root, against the
// first heads of a facade, which read every commit's links.
TEST(CommitMergeCosts, ARootForksMergeBaseCostsAboutAReadOfTheLinks) {
    const History h;
    const auto best = lowestRatios({
        [&] {
            const auto db = h.fresh();
            return timed([&] { EXPECT_EQ(db->headCommitIds().size(), 2u); });
        },
        [&] {
            const auto db = h.fresh();
            return timed([&] { EXPECT_EQ(CommitMergeAnalyzer::mergeBase(db, h.head, h.old), h.root); });
        },
    });
    std::printf("root fork's merge base %.2fx; heads %.1f ms\n", best.ratios[1], best.baseline * 1e3);
    EXPECT_LT(best.ratios[1], 1.5) << against(best.ratios[1], best.baseline);
}

// The same merge base asked again on the facade, either way round, against
// its first ask there: remembered, it is not walked again.
TEST(CommitMergeCosts, ARootForksMergeBaseAskedAgainIsRemembered) {
    const History h;
    std::shared_ptr<CommitDatabase> db;
    const auto best = lowestRatios({
        [&] {
            db = h.fresh();
            return timed([&] { EXPECT_EQ(CommitMergeAnalyzer::mergeBase(db, h.head, h.old), h.root); });
        },
        [&] { return timed([&] { EXPECT_EQ(CommitMergeAnalyzer::mergeBase(db, h.old, h.head), h.root); }); },
    });
    EXPECT_LT(best.ratios[1], 0.1) << against(best.ratios[1], best.baseline);
}

} // namespace KORVID_UNITY_ID
