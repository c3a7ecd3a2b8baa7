// The commit engine next to its peer, in one run: 10^4 commits of one small
// document update each, one transaction each, next to Python's sqlite3
// inserting rows of the same bytes into an equivalent table one transaction
// each; then the walks over a straight history of 10^5 commits, and of half
// as many, and twice as many, to show that each is linear (best of seven
// runs, the sizes in turn): the state of the head (on a facade that has loaded nothing, then
// again once every commit is cached), the
// ancestry test from the head down to the root, and the topological order
// of every commit's record.
// The states part: the 10^4 commits again, each on the state of the head
// built from the database (next to the same peer), and at histories of 10^3
// and 10^5 commits the costs that must not grow with the history: the state
// of the head again, the state of a new child, the heads unchanged, and the
// store's undo, redo, disable and enable; the costs part runs these costs
// alone.
// Usage: korvid_bench_commits [FOLDER [commits|walks|states|costs]]
//   FOLDER defaults to the temporary directory; every part runs by default.
#include "korvid_bench_python_times.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStore.h"
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

constexpr int kCommits = 10000;
constexpr int kHistory = 100000;

double seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double best(int runs, const std::function<double()>& f) {
    double fastest = 1e9;
    for (int run = 0; run < runs; ++run)
        fastest = std::min(fastest, f());
    return fastest;
}

struct Store {
    std::shared_ptr<CommitDatabase> database;
    std::shared_ptr<Attachment> texts;
    std::vector<std::shared_ptr<ValueKey>> keys;

    // In memory for an empty path.
    explicit Store(const fs::path& path) {
        if (path.empty()) {
            database = CommitDatabase::createInMemory();
        } else {
            fs::remove(path);
            database = CommitDatabase::create(path, "");
        }
        auto definitions = Definitions::make();
        const NameSpace bench(UUId::parse("b0000000-0000-4000-8000-000000000001"), "Bench");
        const auto item = definitions->createConcept(bench, "Item", "");
        definitions->createAttachment(bench, "texts", item, TypeString::instance(), "");
        database->extendDefinitions(definitions);
        texts = database->definitions()->attachments().front();
        for (int i = 0; i < 64; ++i)
            keys.push_back(texts->createKey());
    }

    // One small update of one document on `parent`.
    CommitId update(const CommitId& parent, int i) {
        auto state = CommitMutableState::make(CommitState::make(parent, database->definitions(), {}));
        state->set(texts, keys[i % keys.size()], ValueString::make("value " + std::to_string(i)));
        return database->commitMutations("update " + std::to_string(i), state);
    }
    // The same on the state the builder gives, as a program would.
    CommitId updateOnState(const CommitId& parent, int i) {
        auto state = CommitMutableState::make(CommitStateBuilder::state(database, parent));
        state->set(texts, keys[i % keys.size()], ValueString::make("value " + std::to_string(i)));
        return database->commitMutations("update " + std::to_string(i), state);
    }
};

// 10^4 commits, each one transaction of its own, then the rows they wrote,
// for the peer to insert.
double commitEach(const fs::path& folder, const fs::path& rows, bool onStates) {
    Store store(folder / "bench_commits.db");
    CommitId parent;
    const double time = seconds([&] {
        for (int i = 0; i < kCommits; ++i)
            parent = onStates ? store.updateOnState(parent, i) : store.update(parent, i);
    });
    std::ofstream out(rows);
    for (const auto& data : store.database->commitDatabasing()->commitDataAll()) {
        const auto& header = *data->header();
        std::string hex;
        for (const uint8_t byte : data->data()) {
            static const char digits[] = "0123456789abcdef";
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        out << header.commitId().encoded() << ' ' << header.parentCommitId().encoded() << ' ' << header.timestamp()
            << ' ' << static_cast<int>(header.commitType()) << ' ' << header.targetCommitId().encoded() << ' ' << hex
            << '\n';
    }
    fs::remove(folder / "bench_commits.db");
    return time;
}

struct Walks {
    double coldState = 1e9, cachedState = 1e9, ancestry = 1e9, sort = 1e9;
};

// A straight history of `n` commits in a file, each one update; its ids.
std::vector<CommitId> writeHistory(const fs::path& path, int n) {
    Store store(path);
    std::vector<CommitId> ids;
    store.database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
    CommitId parent;
    for (int i = 0; i < n; ++i)
        ids.push_back(parent = store.update(parent, i));
    store.database->commitDatabasing()->commit();
    return ids;
}

// One run of each walk over the history at `path`, kept when faster than
// the best so far.
void walkOnce(const fs::path& path, const std::vector<CommitId>& ids, Walks& w) {
    auto fastest = [](double& best, double time) { best = std::min(best, time); };
    const auto database = CommitDatabase::open(path, true);
    fastest(w.coldState, seconds([&] { CommitStateBuilder::state(database, ids.back()); }));
    fastest(w.cachedState, seconds([&] { CommitStateBuilder::state(database, ids.back()); }));
    fastest(w.ancestry, seconds([&] {
                if (!database->isAncestor(ids.front(), ids.back()))
                    std::printf("the root is no ancestor of the head\n");
            }));
    const auto datas = database->commitDatabasing()->commitDataAll();
    fastest(w.sort, seconds([&] {
                if (CommitData::sort(datas).size() != datas.size())
                    std::printf("the order lost commits\n");
            }));
}

// 10^4 commits next to Python's inserts of the same rows; prints its row.
void commitsNextToPython(const fs::path& folder, bool onStates);
void statesAtTwoSizes();

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const std::string part = argc > 2 ? argv[2] : "";
    if (part.empty() || part == "commits") {
        std::printf("%-52s %10s %10s %7s\n", "operation", "korvid", "peer", "ratio");
        commitsNextToPython(folder, false);
    }
    if (part.empty() || part == "states") {
        std::printf("\n%-52s %10s %10s %7s %s\n", "operation", "korvid", "peer", "ratio", "goal");
        commitsNextToPython(folder, true);
        statesAtTwoSizes();
    }
    if (part == "costs") {
        std::printf("%-52s %10s %10s %7s %s\n", "operation", "korvid", "peer", "ratio", "goal");
        statesAtTwoSizes();
    }
    if (!part.empty() && part != "walks")
        return 0;
    // The sizes in turn, best of seven each, so that none gets a warmer
    // machine than the others; twice the history once more shows that the
    // time keeps growing as the history does once it outgrows the caches.
    const int sizes[] = {kHistory / 2, kHistory, 2 * kHistory};
    std::vector<fs::path> paths;
    std::vector<std::vector<CommitId>> ids;
    for (const int n : sizes) {
        paths.push_back(folder / ("bench_history_" + std::to_string(n) + ".db"));
        ids.push_back(writeHistory(paths.back(), n));
    }
    Walks walks[3];
    for (int run = 0; run < 7; ++run)
        for (int i = 0; i < 3; ++i)
            walkOnce(paths[i], ids[i], walks[i]);
    for (const auto& path : paths)
        fs::remove(path);
    std::printf("\n%-42s %9s %9s %9s %7s %7s\n", "walk over a straight history", "5*10^4", "10^5", "2*10^5",
                "ratio", "ratio");
    auto row = [](const char* what, double half, double whole, double twice) {
        std::printf("%-42s %8.3fs %8.3fs %8.3fs %6.2fx %6.2fx\n", what, half, whole, twice, whole / half,
                    twice / whole);
    };
    row("state of the head, nothing loaded", walks[0].coldState, walks[1].coldState, walks[2].coldState);
    row("state of the head, every commit cached", walks[0].cachedState, walks[1].cachedState,
        walks[2].cachedState);
    row("isAncestor(root, head), cached", walks[0].ancestry, walks[1].ancestry, walks[2].ancestry);
    row("CommitData::sort of every commit", walks[0].sort, walks[1].sort, walks[2].sort);
    return 0;
}

namespace {

void commitsNextToPython(const fs::path& folder, bool onStates) {
    const fs::path rows = folder / "bench_commit_rows.txt";
    const double commits = best(3, [&] { return commitEach(folder, rows, onStates); });

    // The peer: the same rows, each in a transaction of its own, into the
    // same table on a file in the same folder (same journal mode).
    const std::string script =
        "import sqlite3, os\n"
        "path = sys.argv[1] + '.db'\n"
        "rows = []\n"
        "for i, line in enumerate(open(sys.argv[1])):\n"
        "    c, p, t, k, g, d = (line.split() + [''])[:6]\n"
        "    rows.append((c, p, float(t), 'update %d' % i, int(k), g, bytes.fromhex(d)))\n"
        "def insert():\n"
        "    if os.path.exists(path): os.remove(path)\n"
        "    c = sqlite3.connect(path, isolation_level=None)\n"
        "    c.execute('CREATE TABLE kr_commit (commit_id TEXT PRIMARY KEY, parent_id TEXT, timestamp REAL, "
        "label TEXT, type INTEGER, target_id TEXT, data BLOB) STRICT')\n"
        "    for row in rows:\n"
        "        c.execute('INSERT OR IGNORE INTO kr_commit (commit_id, parent_id, timestamp, label, type, "
        "target_id, data) VALUES (?,?,?,?,?,?,?)', row)\n"
        "    c.close()\n"
        "t, _ = best(insert)\n"
        "os.remove(path)\n"
        "print(t, len(rows))\n";
    std::ifstream in(rows);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double peer = 0, count = 0;
    const bool havePeer = KorvidBench::pythonTimes(script, text, peer, count);
    fs::remove(rows);

    const char* what = onStates ? "10^4 of: state of the head, update, commit" : "10^4 commits of one update, one transaction each";
    const char* goal = onStates ? " <= 3x" : "";
    if (havePeer)
        std::printf("%-52s %9.3fs %9.3fs %6.2fx%s\n", what, commits, peer, commits / peer, goal);
    else
        std::printf("%-52s %9.3fs %10s %7s\n", what, commits, "-", "-");
}

// Microseconds per call of each operation that must cost the same at any
// history length, on histories of 10^3 and 10^5 commits in memory.
struct Costs {
    double stateAgain = 0, stateOfChild = 0, heads = 0, undo = 0, redo = 0, disable = 0, enable = 0;
};

Costs costsAt(int history) {
    constexpr int kCalls = 200;
    Store store("");
    auto& database = store.database;
    CommitId head;
    database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
    for (int i = 0; i < history; ++i)
        head = store.update(head, i);
    database->commitDatabasing()->commit();
    Costs c;
    CommitStateBuilder::state(database, head);
    c.stateAgain = seconds([&] {
        for (int i = 0; i < kCalls; ++i)
            CommitStateBuilder::state(database, head);
    }) / kCalls * 1e6;
    for (int i = 0; i < kCalls; ++i) {
        head = store.updateOnState(head, history + i);
        c.stateOfChild += seconds([&] { CommitStateBuilder::state(database, head); });
    }
    c.stateOfChild = c.stateOfChild / kCalls * 1e6;
    database->headCommitIds();
    c.heads = seconds([&] {
        for (int i = 0; i < kCalls; ++i)
            database->headCommitIds();
    }) / kCalls * 1e6;
    const auto commitStore = CommitStore::make();
    commitStore->use(database);
    for (int i = 0; i < kCalls; ++i) {
        auto state = CommitMutableState::make(commitStore->state());
        state->set(store.texts, store.keys[i % store.keys.size()], ValueString::make("store " + std::to_string(i)));
        commitStore->commitMutations("store " + std::to_string(i), state);
    }
    c.undo = seconds([&] {
        for (int i = 0; i < kCalls; ++i)
            commitStore->undo();
    }) / kCalls * 1e6;
    c.redo = seconds([&] {
        for (int i = 0; i < kCalls; ++i)
            commitStore->redo();
    }) / kCalls * 1e6;
    std::vector<CommitId> targets;
    for (CommitId at = head; targets.size() < kCalls; at = database->links(at).parentCommitId)
        targets.push_back(at);
    c.disable = seconds([&] {
        for (const auto& target : targets)
            commitStore->disableCommit(target);
    }) / kCalls * 1e6;
    c.enable = seconds([&] {
        for (const auto& target : targets)
            commitStore->enableCommit(target);
    }) / kCalls * 1e6;
    return c;
}

void statesAtTwoSizes() {
    const Costs small = costsAt(1000), large = costsAt(kHistory);
    std::printf("\n%-44s %12s %12s %7s %s\n", "per call, history of", "10^3", "10^5", "ratio", "goal");
    auto row = [](const char* what, double a, double b, const char* goal) {
        std::printf("%-44s %10.1fus %10.1fus %6.2fx %s\n", what, a, b, b / a, goal);
    };
    row("state of the head again", small.stateAgain, large.stateAgain, "<= 1.5x");
    row("state of a new child of the head", small.stateOfChild, large.stateOfChild, "<= 1.5x");
    std::printf("%-44s %10.1fus %10.1fus %7s %s\n", "head_commit_ids, nothing changed", small.heads, large.heads, "",
                "<= 1000us at 10^5");
    row("store undo", small.undo, large.undo, "same");
    row("store redo", small.redo, large.redo, "same");
    row("store disable", small.disable, large.disable, "same");
    row("store enable", small.enable, large.enable, "same");
}

} // namespace
