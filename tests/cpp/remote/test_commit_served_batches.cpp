#include "Korvid_CommitData.h"
#include "Korvid_CommitDataBatches.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_LoggerReport.h"
#include "Korvid_RPCMessageErrors.h"
#include "Korvid_Socket.h"

#include "Korvid_TestCommitDatabasing.h"
#include "Korvid_TestCommits.h"
#include "Korvid_TestSupport.h"
#include "remote/support/Korvid_TestCommitServer.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::CommitFixture;
using Forwarding = KorvidTest::ForwardingCommitDatabasing;

namespace {

// A line of `count` commits on the root "c0", each setting one of four
// texts to `size` bytes of its own, with a side line of three from "c5"
// merged into the head: "head".
void history(CommitFixture& f, int count, std::size_t size) {
    std::string parent;
    for (int i = 0; i < count; ++i) {
        const std::string label = "c" + std::to_string(i);
        std::string text(size, static_cast<char>('a' + i % 26));
        text.replace(0, std::min(size, label.size()), label.substr(0, std::min(size, label.size())));
        f.setText(parent, label, static_cast<uint8_t>(1 + i % 4), text);
        parent = label;
    }
    f.setText("c5", "s1", 9, "side 1");
    f.setText("s1", "s2", 9, "side 2");
    f.setText("s2", "s3", 8, "side 3");
    f.merge(parent, "head", "s3");
}

// What a client asks for many commits: the largest reply and the number
// of requests, and whether it ever asked for every commit at once.
struct Replies {
    uint64_t largest = 0;
    int requests = 0;
};

std::shared_ptr<Forwarding> watched(std::shared_ptr<CommitDatabasing> inner, Replies& replies) {
    auto forwarding = std::make_shared<Forwarding>(std::move(inner));
    forwarding->commitDatasAnswered = [&replies](const std::set<CommitId>&,
                                                 const std::vector<std::shared_ptr<CommitData>>& answer) {
        uint64_t bytes = 0;
        for (const auto& record : answer)
            bytes += CommitDataBatches::replySize(*record);
        replies.largest = std::max(replies.largest, bytes);
        ++replies.requests;
    };
    return forwarding;
}

std::vector<std::string> fetchLines(const std::shared_ptr<CommitDatabasing>& source,
                                    const std::shared_ptr<CommitDatabasing>& target, CommitSynchronizer::Mode mode) {
    const auto logger = LoggerReport::make(0);
    CommitSynchronizer::make(source, target, mode, 25000000)->sync(logger);
    return logger->messages();
}

// The data of every commit, by id.
std::vector<std::string> records(CommitDatabasing& database) {
    std::vector<std::string> out;
    for (const CommitId& commitId : database.commitIds()) {
        const auto data = database.commitData(commitId);
        out.push_back(commitId.encoded() + " " + data->header()->label() + " " +
                      std::string(reinterpret_cast<const char*>(data->data().data()), data->data().size()));
    }
    return out;
}

// The ids of every commit as the store's one reply gives them.
std::vector<CommitId> storeOrder(CommitDatabasing& database) {
    std::vector<CommitId> ids;
    for (const auto& record : database.commitDataAll())
        ids.push_back(record->header()->commitId());
    return ids;
}

} // namespace

// A served history whose commits pass the budget of a reply: the state of
// the head, the ancestry and a fetch ask for them in batches within it, and
// give what a local file gives, in the same order.
TEST(CommitServedBatches, AHistoryPastTheBudgetIsWalkedAndFetchedInBatches) {
    KorvidTest::TempFolder folder;
    constexpr uint64_t kBudget = 16 * 1024;
    std::vector<std::string> expected;
    CommitId root;
    CommitId head;
    CommitId side;
    {
        CommitFixture f(CommitDatabase::create(folder / "source.kcdb", ""));
        // Past the one-by-one reads a walk starts with, about 13 budgets.
        history(f, 200, 1000);
        root = f["c0"];
        head = f["head"];
        side = f["s3"];
        expected = KorvidTest::stateDocuments(f.database, head);
        f.database->close();
    }
    const auto local = CommitDatabaseSQLite::open(folder / "source.kcdb", true);
    ASSERT_GT(local->commitIds().size() * 1000, 10 * kBudget);
    const std::vector<std::string> localFetch = [&] {
        const auto target = CommitDatabaseSQLite::create(folder / "local-target.kcdb", "");
        return fetchLines(local, target, CommitSynchronizer::Mode::Fetch);
    }();

    KorvidTest::TestCommitServer server(folder / "source.kcdb", Socket::createPassiveLocal(folder.file("s")), true);
    const CommitDataBatches::BudgetForTesting budget(kBudget);
    const auto check = [&](const Forwarding& client, const Replies& replies) {
        EXPECT_EQ(client.calls.count("commitDataAll"), 0u);
        EXPECT_GT(replies.requests, 1);
        // A batch follows the size of the records of the one before.
        EXPECT_LE(replies.largest, 2 * kBudget);
    };
    {
        SCOPED_TRACE("the state of the head");
        Replies replies;
        const auto client = watched(CommitDatabaseRemote::connectLocal(folder.file("s")), replies);
        const auto facade = CommitDatabase::make(client);
        EXPECT_EQ(KorvidTest::stateDocuments(facade, head), expected);
        check(*client, replies);
    }
    {
        SCOPED_TRACE("the ancestry");
        Replies replies;
        const auto client = watched(CommitDatabaseRemote::connectLocal(folder.file("s")), replies);
        const auto facade = CommitDatabase::make(client);
        EXPECT_TRUE(facade->isAncestor(root, head));
        EXPECT_TRUE(facade->isAncestor(side, head));
        EXPECT_FALSE(facade->isAncestor(head, root));
        check(*client, replies);
    }
    {
        SCOPED_TRACE("a fetch into an empty file");
        Replies replies;
        const auto client = watched(CommitDatabaseRemote::connectLocal(folder.file("s")), replies);
        const auto target = CommitDatabaseSQLite::create(folder / "target.kcdb", "");
        EXPECT_EQ(fetchLines(client, target, CommitSynchronizer::Mode::Fetch), localFetch);
        EXPECT_EQ(records(*target), records(*local));
        EXPECT_EQ(KorvidTest::stateDocuments(CommitDatabase::make(target), head), expected);
        check(*client, replies);
    }
}

// Both ways past what a sync holds of the data it sends: what it left out
// is read again where it is sent, and the sync logs and stores what it does
// with every record held.
TEST(CommitServedBatches, ASyncPastWhatItHoldsReadsTheRestAgain) {
    KorvidTest::TempFolder folder;
    constexpr uint64_t kBudget = 16 * 1024;
    std::vector<std::string> heldLines;
    std::vector<std::string> heldSource;
    std::vector<std::string> heldTarget;
    const auto make = [&](const std::string& name) {
        CommitFixture source(CommitDatabase::create(folder / (name + "-source.kcdb"), ""));
        history(source, 40, 1800);
        CommitFixture target(CommitDatabase::create(folder / (name + "-target.kcdb"), ""));
        // Commits of its own on a root of its own: each side sends 72 KB
        // and more, past what a sync holds, and the target's records pass
        // what is asked for at once.
        for (int i = 0; i < 100; ++i)
            target.setText(i == 0 ? "" : "t" + std::to_string(i - 1), "t" + std::to_string(i),
                           static_cast<uint8_t>(1 + i % 3), std::string(1800, static_cast<char>('A' + i % 26)));
    };
    make("held");
    {
        const auto source = CommitDatabaseSQLite::open(folder / "held-source.kcdb", false);
        const auto target = CommitDatabaseSQLite::open(folder / "held-target.kcdb", false);
        heldLines = fetchLines(source, target, CommitSynchronizer::Mode::Sync);
        heldSource = records(*source);
        heldTarget = records(*target);
    }
    ASSERT_EQ(heldSource, heldTarget);
    make("served");
    KorvidTest::TestCommitServer server(folder / "served-target.kcdb", Socket::createPassiveLocal(folder.file("t")),
                                        true);
    const CommitDataBatches::BudgetForTesting budget(kBudget);
    Replies sourceReplies;
    Replies targetReplies;
    const auto source = watched(CommitDatabaseSQLite::open(folder / "served-source.kcdb", false), sourceReplies);
    const auto target = watched(CommitDatabaseRemote::connectLocal(folder.file("t")), targetReplies);
    EXPECT_EQ(fetchLines(source, target, CommitSynchronizer::Mode::Sync), heldLines);
    EXPECT_EQ(records(*source), heldSource);
    EXPECT_EQ(records(*target), heldTarget);
    for (const Replies* replies : {&sourceReplies, &targetReplies}) {
        // The batches for the order, then those read again.
        EXPECT_GT(replies->requests, 4);
        EXPECT_LE(replies->largest, 2 * kBudget);
    }
    EXPECT_EQ(target->calls.count("commitDataAll"), 0u);
    // The source's records for the order came with syncData: those it sent
    // were read again.
    EXPECT_GT(source->calls["commitDatas"], 0);
}

// A reply the message cannot hold is asked for again in halves, down to
// one commit, whose reply past the cap is the caller's error.
TEST(CommitServedBatches, AReplyPastTheCapIsAskedForInHalves) {
    CommitFixture f;
    history(f, 30, 10);
    const std::set<CommitId> all = f.database->commitIds();
    struct Case {
        std::size_t mostIds;
        bool fails;
    };
    for (const Case c : {Case{1000, false}, Case{3, false}, Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.mostIds);
        Replies replies;
        const auto client = watched(f.database->commitDatabasing(), replies);
        client->commitDatasAnswered = [&](const std::set<CommitId>& asked,
                                          const std::vector<std::shared_ptr<CommitData>>&) {
            if (asked.size() > c.mostIds)
                throw RPCMessageErrors::messageTooLarge("test", "send", 2412114725, 2147483647);
        };
        std::vector<CommitId> seen;
        const auto read = [&] {
            CommitDataBatches::commitDatas(*client, all, [&](std::shared_ptr<CommitData>&& record) {
                seen.push_back(record->header()->commitId());
            });
        };
        if (c.fails) {
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const Error& error) {
                EXPECT_EQ(error.message(), "message size 2412114725 is greater than 2147483647 [send].");
            }
            continue;
        }
        read();
        EXPECT_EQ(seen, std::vector<CommitId>(all.begin(), all.end()));
    }
}

// Every commit of a store whose first batch says they fit a few budgets
// comes in one reply, the scan the store makes cheaper than a look-up per
// id; a reply that still does not fit is asked for in batches.
TEST(CommitServedBatches, AStoreWithinAFewBudgetsIsAskedForAtOnce) {
    CommitFixture f;
    history(f, 30, 10);
    const std::set<CommitId> all = f.database->commitIds();
    for (const bool tooLarge : {false, true}) {
        SCOPED_TRACE(tooLarge);
        Replies replies;
        const auto client = watched(f.database->commitDatabasing(), replies);
        client->before = [tooLarge](const std::string& operation) {
            if (tooLarge && operation == "commitDataAll")
                throw RPCMessageErrors::messageTooLarge("test", "send", 2412114725, 2147483647);
        };
        std::vector<CommitId> seen;
        const bool stored = CommitDataBatches::commitDataAll(
            *client, [&](std::shared_ptr<CommitData>&& record) { seen.push_back(record->header()->commitId()); });
        // At once, they come as the store holds them, the first batch's in
        // their place.
        EXPECT_EQ(stored, !tooLarge);
        if (!tooLarge) {
            EXPECT_EQ(seen, storeOrder(*f.database->commitDatabasing()));
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, std::vector<CommitId>(all.begin(), all.end()));
        EXPECT_EQ(client->calls["commitDataAll"], 1);
        // The first batch, then the rest when the whole did not fit.
        if (tooLarge)
            EXPECT_GT(client->calls["commitDatas"], 1);
        else
            EXPECT_EQ(client->calls["commitDatas"], 1);
    }
}

} // namespace KORVID_UNITY_ID

namespace KORVID_UNITY_ID {

namespace {

// The peak resident memory of the process since it was last reset.
uint64_t peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) / 1024;
    return 0;
}

// What was freed goes back first, so that the peak counts what is held.
void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double secondsOf(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// With the large tests: a served history of 2,300 commits of 1 MiB, 2.2 GiB
// in all, whose one reply would pass what a message holds: the state of its
// head, its ancestry and a fetch into an empty file work, the state within
// twice the local file's memory.
TEST(CommitServedBatches, AServedHistoryPast2GiBIsWalkedAndFetched) {
    const char* large = std::getenv("KORVID_LARGE_TESTS");
    if (large == nullptr || std::string(large) != "1")
        GTEST_SKIP() << "set KORVID_LARGE_TESTS=1";
    constexpr int kCommits = 2300;
    constexpr std::size_t kSize = std::size_t(1) << 20;
    KorvidTest::TempFolder folder;
    CommitId root;
    CommitId head;
    {
        CommitFixture f(CommitDatabase::create(folder / "source.kcdb", ""));
        std::string parent;
        for (int i = 0; i < kCommits; ++i) {
            const std::string label = "c" + std::to_string(i);
            std::string text(kSize, static_cast<char>('a' + i % 26));
            text.replace(0, label.size(), label);
            f.setText(parent, label, static_cast<uint8_t>(1 + i % 4), text);
            parent = label;
        }
        root = f["c0"];
        head = f[parent];
        f.database->close();
    }
    // Each document of the head's state by the start of its text and its size.
    const auto texts = [&](const std::shared_ptr<CommitDatabase>& facade) {
        std::vector<std::string> out;
        for (const std::string& document : KorvidTest::stateDocuments(facade, head))
            out.push_back(document.substr(0, 120) + " " + std::to_string(document.size()));
        return out;
    };
    std::vector<std::string> expected;
    resetPeak();
    const double localSeconds = secondsOf([&] { expected = texts(CommitDatabase::open(folder / "source.kcdb", true)); });
    const uint64_t localPeak = peakMiB();

    KorvidTest::TestCommitServer server(folder / "source.kcdb", Socket::createPassiveLocal(folder.file("s")), true);
    resetPeak();
    std::vector<std::string> served;
    const double servedSeconds =
        secondsOf([&] { served = texts(CommitDatabase::make(CommitDatabaseRemote::connectLocal(folder.file("s")))); });
    const uint64_t servedPeak = peakMiB();
    EXPECT_EQ(served, expected);
    EXPECT_LE(servedPeak, 2 * localPeak);

    resetPeak();
    const double ancestrySeconds = secondsOf([&] {
        const auto facade = CommitDatabase::make(CommitDatabaseRemote::connectLocal(folder.file("s")));
        EXPECT_TRUE(facade->isAncestor(root, head));
        EXPECT_FALSE(facade->isAncestor(head, root));
    });
    const uint64_t ancestryPeak = peakMiB();

    resetPeak();
    const double fetchSeconds = secondsOf([&] {
        const auto target = CommitDatabaseSQLite::create(folder / "target.kcdb", "");
        const auto info = CommitSynchronizer::make(CommitDatabaseRemote::connectLocal(folder.file("s")), target,
                                                   CommitSynchronizer::Mode::Fetch, 25000000)
                              ->sync(nullptr);
        EXPECT_EQ(info.fetch.commits, uint64_t(kCommits));
        EXPECT_EQ(target->commitIds(), CommitDatabaseSQLite::open(folder / "source.kcdb", true)->commitIds());
    });
    const uint64_t fetchPeak = peakMiB();
    std::printf("state of the head: local %.2f s, %llu MiB peak; served %.2f s, %llu MiB peak (client and server)\n"
                "is_ancestor served: %.2f s, %llu MiB peak; fetch into an empty file: %.2f s, %llu MiB peak\n",
                localSeconds, static_cast<unsigned long long>(localPeak), servedSeconds,
                static_cast<unsigned long long>(servedPeak), ancestrySeconds,
                static_cast<unsigned long long>(ancestryPeak), fetchSeconds,
                static_cast<unsigned long long>(fetchPeak));
}

// A reader that read the store a moment ago asks for every commit at once,
// without commitIds, while what it found fits a budget with room to grow;
// else, or when the whole reply is refused, it reads as a first reader does.
TEST(CommitServedBatches, AReadThatKnowsTheStoreSizeAsksForItAtOnce) {
    CommitFixture f;
    history(f, 30, 10);
    const auto inner = f.database->commitDatabasing();
    const std::set<CommitId> all = inner->commitIds();
    uint64_t bytes = 0;
    for (const auto& record : inner->commitDataAll())
        bytes += CommitDataBatches::replySize(*record);
    const uint64_t budget = CommitDataBatches::replyBudget();
    struct Case {
        const char* name;
        CommitDataBatches::Extent known;
        bool refused;
        int commitIds;
        int commitDataAll;
        bool stored;
    };
    const Case cases[] = {
        {"nothing known", {}, false, 1, 1, true},
        {"known small", {10, 1000}, false, 0, 1, true},
        {"known past the room", {10, 5 * budget}, false, 1, 1, true},
        {"known small, refused", {10, 1000}, true, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replies replies;
        const auto client = watched(inner, replies);
        client->before = [&c](const std::string& operation) {
            if (c.refused && operation == "commitDataAll")
                throw RPCMessageErrors::messageTooLarge("test", "send", 2412114725, 2147483647);
        };
        CommitDataBatches::Extent known = c.known;
        std::vector<CommitId> seen;
        const bool stored = CommitDataBatches::commitDataAll(
            *client, known, [&](std::shared_ptr<CommitData>&& record) { seen.push_back(record->header()->commitId()); });
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(client->calls["commitIds"], c.commitIds);
        EXPECT_EQ(client->calls["commitDataAll"], c.commitDataAll);
        if (stored) {
            EXPECT_EQ(seen, storeOrder(*inner));
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, std::vector<CommitId>(all.begin(), all.end()));
        // What it found, for the next read.
        EXPECT_EQ(known.records, all.size());
        EXPECT_EQ(known.bytes, bytes);
    }
}

} // namespace KORVID_UNITY_ID
