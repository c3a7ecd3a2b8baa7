// The long operations ask the thread's WaitCheck between two of their items:
// stopped at any ask, each ends with the interruption, and what it wrote is
// whole (commits with their parents and blobs, no transaction left open).
#include "Korvid_BlobCopier.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseFlattener.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitDatabaseToDatabaseConverter.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitMergeAnalysis.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseCopier.h"
#include "Korvid_DatabaseToCommitDatabaseConverter.h"
#include "Korvid_Databasing.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_StepperDelegate.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_WaitCheck.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestWaitCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::CommitFixture;
using KorvidTest::TempFolder;

namespace {

// Runs `operation` under a check that says stop at its `stopAt`-th ask (0:
// never); true when it ended with the interruption. `asks` gets how often
// the check was asked.
bool runStoppedAt(int stopAt, const std::function<void()>& operation, int& asks) {
    // Without a check yet, this only starts the thread's countdown over:
    // the asks fall alike every run.
    WaitCheck::poll("Korvid.Test", "reset");
    KorvidTest::armAsks(stopAt);
    bool interrupted = false;
    {
        const WaitCheck::Scope checked(&KorvidTest::stopAtAsk);
        try {
            operation();
        } catch (const WaitInterruption& stop) {
            interrupted = true;
            EXPECT_EQ(stop.error().domain(), "WaitErrors");
        }
    }
    asks = KorvidTest::g_asksCounted;
    return interrupted;
}

// A commit database in a file: a line of `count` commits, commit n setting
// text n and note n, which the odd ones picture with a blob of its own of
// `blobSize` bytes.
struct Line : CommitFixture {
    std::set<BlobId> blobs;
    std::map<std::string, BlobId> blobOf;

    Line(const std::filesystem::path& path, int count, uint64_t blobSize)
        : CommitFixture(CommitDatabase::create(path, "")) {
        std::string parent;
        for (int n = 1; n <= count; ++n) {
            const std::string label = "c" + std::to_string(n);
            BlobId blobId;
            if (n % 2 == 1) {
                blobId = database->createBlob(BlobLayout(), Blob(blobSize, static_cast<uint8_t>(n)));
                blobs.insert(blobId);
                blobOf[label] = blobId;
            }
            mutate(parent, label, [&](CommitMutableState& s) {
                auto document = note(label);
                document->set("picture", ValueBlobId::make(blobId));
                s.set(notes, key(static_cast<uint8_t>(n)), document);
                s.set(texts, key(static_cast<uint8_t>(n)), text(label));
            });
            parent = label;
        }
    }
};

// Every commit of `database` has its parent there, and the blob that `line`
// gave it, if any.
void expectWhole(const std::shared_ptr<CommitDatabase>& database, const Line& line) {
    const std::set<BlobId> blobs = database->blobIds();
    for (const CommitId& commitId : database->commitIds()) {
        const auto header = database->commitHeader(commitId);
        SCOPED_TRACE(header->label());
        if (header->parentCommitId().isValid()) {
            EXPECT_TRUE(database->commitExists(header->parentCommitId()));
        }
        if (const auto blob = line.blobOf.find(header->label()); blob != line.blobOf.end()) {
            EXPECT_EQ(blobs.count(blob->second), 1u);
        }
    }
}

// The blob rows of a commit database file that are not frozen: a
// reservation's or a stream's.
int64_t unfrozenRows(const std::shared_ptr<CommitDatabase>& database) {
    const auto& sqlite = std::static_pointer_cast<CommitDatabaseSQLite>(database->commitDatabasing())->sqlite();
    SQLiteStatement statement(sqlite->handle());
    statement.prepare("SELECT COUNT(*) FROM kr_blob WHERE frozen=0");
    EXPECT_TRUE(statement.step());
    return statement.columnInt64(0);
}

// A delegate that counts its reports and throws at its `failAt`-th (0:
// never).
class FailingDelegate : public StepperDelegate {
public:
    struct Refusal : std::runtime_error {
        Refusal() : std::runtime_error("The delegate refuses.") {}
    };

    explicit FailingDelegate(int failAt) : _failAt(failAt) {}
    void step(const std::string&, float) override {
        if (++reports == _failAt)
            throw Refusal();
    }

    int reports = 0;

private:
    int _failAt;
};

} // namespace

// A fetch stopped at each of its asks in turn: every stop leaves whole
// commits, fewer than all, and no row of a blob it was copying, and the
// stops fall between every two commits, with or without blobs, and between
// the pieces of a blob; a sync afterwards brings the rest.
TEST(LongOperationStops, ASyncStoppedAtAnyAskLeavesWholeCommits) {
    const TempFolder folder;
    constexpr int kCommits = 6;
    // Blobs larger than a pack: each copied alone, in pieces.
    constexpr uint64_t kPack = 4;
    const Line line(folder / "source", kCommits, 3 * kPack - 1);
    const auto fetch = [&](const std::shared_ptr<CommitDatabase>& target) {
        CommitSynchronizer::make(line.database->commitDatabasing(), target->commitDatabasing(),
                                 CommitSynchronizer::Mode::Fetch, kPack)
            ->sync(nullptr);
    };
    int total = 0;
    {
        const auto target = CommitDatabase::create(folder / "whole", "");
        EXPECT_FALSE(runStoppedAt(0, [&] { fetch(target); }, total));
        EXPECT_EQ(target->commitIds().size(), static_cast<size_t>(kCommits));
    }
    // A commit, and a blob and each of its three pieces every other commit.
    EXPECT_GE(total, kCommits + 4 * kCommits / 2);
    std::set<size_t> left;
    for (int stopAt = 1; stopAt <= total; ++stopAt) {
        SCOPED_TRACE(stopAt);
        const auto path = folder / ("stopped" + std::to_string(stopAt));
        {
            const auto target = CommitDatabase::create(path, "");
            int asks = 0;
            EXPECT_TRUE(runStoppedAt(stopAt, [&] { fetch(target); }, asks));
            EXPECT_EQ(asks, stopAt);
            EXPECT_FALSE(target->commitDatabasing()->inTransaction());
        }
        const auto reopened = CommitDatabase::open(path, false);
        const size_t commits = reopened->commitIds().size();
        EXPECT_LT(commits, static_cast<size_t>(kCommits));
        left.insert(commits);
        expectWhole(reopened, line);
        EXPECT_EQ(unfrozenRows(reopened), 0);
        if (stopAt == total / 2) {
            fetch(reopened);
            EXPECT_EQ(reopened->commitIds(), line.database->commitIds());
            expectWhole(reopened, line);
        }
    }
    EXPECT_EQ(left.size(), static_cast<size_t>(kCommits));
}

// The copies, the conversions and the flattening, each stopped at every ask
// and failed at every report of progress in turn: the target holds no
// document, commit or blob of theirs, the blobs it held before (one the
// operation would copy among them) stay, and no transaction of theirs
// stays open.
TEST(LongOperationStops, CopiesAndConversionsStoppedOrFailedLeaveNothingOfTheirs) {
    const TempFolder folder;
    const Line line(folder / "line", 4, 10);
    const CommitId head = line["c4"];
    KorvidTest::Shop shop = KorvidTest::makeShop();
    const auto flat = Database::create(folder / "flat", "");
    flat->extendDefinitions(shop.definitions);
    flat->beginTransaction(TransactionMode::Deferred);
    for (uint8_t i = 1; i <= 5; ++i) {
        const BlobId blobId = flat->createBlob(BlobLayout(), Blob(10, i));
        flat->set(shop.orders, shop.orders->createKey(KorvidTest::instance(i)),
                  KorvidTest::orderOf(shop, "o" + std::to_string(i), i, blobId));
    }
    flat->commit();
    // Every target holds these before: the picture of order o1 and of
    // commit c1, and one no source has.
    const Blob shared(10, 1), own(3, 0xee);
    const std::set<std::string> earlier =
        KorvidTest::encodedIds({BlobId(BlobLayout(), shared), BlobId(BlobLayout(), own)});

    // What a target holds: documents (or commits), blobs, and whether a
    // transaction is open on it.
    struct Held {
        size_t items;
        std::set<std::string> blobs;
        bool inTransaction;
    };
    const auto flatHeld = [](const std::shared_ptr<Database>& target) {
        size_t documents = 0;
        for (const auto& attachment : target->definitions()->attachments())
            documents += target->keys(attachment)->size();
        return Held{documents, KorvidTest::encodedIds(target->blobIds()), target->databasing()->inTransaction()};
    };
    const auto commitHeld = [](const std::shared_ptr<CommitDatabase>& target) {
        return Held{target->commitIds().size(), KorvidTest::encodedIds(target->blobIds()),
                    target->commitDatabasing()->inTransaction()};
    };
    // The operation writes into a flat target or into a commit target.
    using Operation = std::function<void(const std::shared_ptr<Database>&, const std::shared_ptr<CommitDatabase>&,
                                         const std::shared_ptr<StepperDelegate>&)>;
    struct Row {
        std::string name;
        bool flatTarget;
        Operation operation;
        // What a whole run writes: documents (or commits) and blobs.
        size_t items, blobs;
    };
    const std::vector<Row> rows = {
        {"DatabaseCopier", true,
         [&](const std::shared_ptr<Database>& target, const std::shared_ptr<CommitDatabase>&,
             const std::shared_ptr<StepperDelegate>& delegate) { DatabaseCopier::make()->copy(flat, target, delegate); },
         5, 4},
        {"DatabaseToCommitDatabaseConverter", false,
         [&](const std::shared_ptr<Database>&, const std::shared_ptr<CommitDatabase>& target,
             const std::shared_ptr<StepperDelegate>& delegate) {
             DatabaseToCommitDatabaseConverter::make()->convert(flat, target, "import", delegate);
         },
         1, 4},
        {"CommitDatabaseToDatabaseConverter", true,
         [&](const std::shared_ptr<Database>& target, const std::shared_ptr<CommitDatabase>&,
             const std::shared_ptr<StepperDelegate>& delegate) {
             CommitDatabaseToDatabaseConverter::make()->convert(line.database, head, target, delegate);
         },
         8, 1},
        {"CommitDatabaseFlattener", false,
         [&](const std::shared_ptr<Database>&, const std::shared_ptr<CommitDatabase>& target,
             const std::shared_ptr<StepperDelegate>& delegate) {
             CommitDatabaseFlattener::make()->flatten(line.database, head, target, "flat", delegate);
         },
         1, 1},
    };
    // How a run ended, what the target held then, how often the check was
    // asked and the delegate told.
    struct Run {
        bool interrupted = false, failed = false;
        Held held;
        int asks = 0, reports = 0;
    };
    int run = 0;
    // Runs a row's operation into a new target that holds the earlier
    // blobs, stopped at ask `stopAt` and failed at report `failAt` (0: not).
    const auto runInto = [&](const Row& row, int stopAt, int failAt) {
        const auto path = folder / ("target" + std::to_string(++run));
        const auto flatTarget = row.flatTarget ? Database::create(path, "") : nullptr;
        const auto commitTarget = row.flatTarget ? nullptr : CommitDatabase::create(path, "");
        if (flatTarget) {
            flatTarget->beginTransaction(TransactionMode::Deferred);
            for (const Blob& bytes : {shared, own})
                flatTarget->createBlob(BlobLayout(), bytes);
            flatTarget->commit();
        } else {
            for (const Blob& bytes : {shared, own})
                commitTarget->createBlob(BlobLayout(), bytes);
        }
        const auto delegate = std::make_shared<FailingDelegate>(failAt);
        Run result;
        result.interrupted = runStoppedAt(
            stopAt,
            [&] {
                try {
                    row.operation(flatTarget, commitTarget, delegate);
                } catch (const FailingDelegate::Refusal&) {
                    result.failed = true;
                }
            },
            result.asks);
        result.reports = delegate->reports;
        result.held = row.flatTarget ? flatHeld(flatTarget) : commitHeld(commitTarget);
        return result;
    };
    const auto expectNothingOfTheirs = [&](const Held& held) {
        EXPECT_EQ(held.items, 0u);
        EXPECT_EQ(held.blobs, earlier);
        EXPECT_FALSE(held.inTransaction);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Run whole = runInto(row, 0, 0);
        EXPECT_FALSE(whole.interrupted || whole.failed);
        EXPECT_EQ(whole.held.items, row.items);
        EXPECT_EQ(whole.held.blobs.size(), earlier.size() + row.blobs);
        EXPECT_TRUE(std::includes(whole.held.blobs.begin(), whole.held.blobs.end(), earlier.begin(), earlier.end()));
        EXPECT_FALSE(whole.held.inTransaction);
        // An ask at least for every document and every blob; a report for
        // each action and then some.
        EXPECT_GE(whole.asks, static_cast<int>(row.items + row.blobs));
        EXPECT_GT(whole.reports, 2);
        for (int stopAt = 1; stopAt <= whole.asks; ++stopAt) {
            SCOPED_TRACE("stopped at ask " + std::to_string(stopAt));
            const Run stopped = runInto(row, stopAt, 0);
            EXPECT_TRUE(stopped.interrupted);
            EXPECT_EQ(stopped.asks, stopAt);
            expectNothingOfTheirs(stopped.held);
        }
        for (int failAt = 1; failAt <= whole.reports; ++failAt) {
            SCOPED_TRACE("failed at report " + std::to_string(failAt));
            const Run failed = runInto(row, 0, failAt);
            EXPECT_TRUE(failed.failed);
            EXPECT_EQ(failed.reports, failAt);
            expectNothingOfTheirs(failed.held);
        }
    }
}

// The walks over a long history ask between its commits: a state build and
// a merge analysis end at any ask with the interruption, and a check that
// never stops changes nothing of what they give.
TEST(LongOperationStops, StateBuildsAndMergeAnalysesEndAtAnyAsk) {
    constexpr int kCommits = 30;
    CommitFixture history;
    history.setText("", "base", 1, "base");
    std::string ours = "base", theirs = "base";
    for (int n = 1; n <= kCommits; ++n) {
        const std::string o = "o" + std::to_string(n), t = "t" + std::to_string(n);
        history.setText(ours, o, static_cast<uint8_t>(n % 7 + 1), o);
        history.setText(theirs, t, static_cast<uint8_t>(n % 5 + 1), t);
        ours = o;
        theirs = t;
    }
    const auto facade = [&] { return CommitDatabase::make(history.database->commitDatabasing()); };
    const auto analysisText = [](const std::shared_ptr<CommitMergeAnalysis>& analysis) {
        return std::to_string(analysis->documents().size()) + (analysis->hasConflicts() ? " conflicts" : "");
    };
    const std::string unchecked =
        analysisText(CommitMergeAnalyzer::analyzeVirtualMerge(facade(), history[ours], history[theirs]));
    struct Row {
        std::string name;
        std::function<void()> run;
        int leastAsks;
    };
    const std::vector<Row> rows = {
        {"walkedState", [&] { CommitStateBuilder::walkedState(facade(), history[ours]); }, kCommits},
        {"state", [&] { CommitStateBuilder::state(facade(), history[theirs]); }, kCommits},
        {"analyzeVirtualMerge",
         [&] {
             EXPECT_EQ(analysisText(CommitMergeAnalyzer::analyzeVirtualMerge(facade(), history[ours], history[theirs])),
                       unchecked);
         },
         2 * kCommits},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int total = 0;
        EXPECT_FALSE(runStoppedAt(0, row.run, total));
        EXPECT_GE(total, row.leastAsks);
        for (const int stopAt : {1, total / 2, total}) {
            SCOPED_TRACE(stopAt);
            int asks = 0;
            EXPECT_TRUE(runStoppedAt(stopAt, row.run, asks));
            EXPECT_EQ(asks, stopAt);
            // The read that the build held ends with it.
            EXPECT_FALSE(history.database->commitDatabasing()->inTransaction());
        }
    }
}

} // namespace KORVID_UNITY_ID
