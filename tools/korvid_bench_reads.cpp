// The C++ side of tools/korvid_bench_reads.py: the first reads of a state's
// documents, on histories of each shape, next to the same documents in a
// state that holds them in one commit. Each figure in a fresh process.
// Usage:
//   korvid_bench_reads build SHAPE PATH COUNT
//     SHAPE "each": COUNT commits, each setting a document of its own;
//     "one": one commit setting COUNT documents; "old": one commit setting
//     1,000 documents, then COUNT commits, each setting one of 64 others
//     (COUNT 0 for the baseline). Written as PATH.part, renamed when done.
//   korvid_bench_reads FIGURE TARGET BUDGET
//     Opens TARGET, builds the state of its head (not timed), then times
//     FIGURE: "get", a get of every document in a shuffled order, its keys
//     listed first; "enumerate", keys and then a get of each; "old", a get
//     of each of the 1,000 documents of the first commit. Prints "SECONDS
//     READ OF WARM": once BUDGET seconds have passed, reading stops and
//     SECONDS is the time the reads took times OF / READ (the documents read
//     in a shuffled order, their average stands for all); WARM, the same
//     figure taken again on the same state.
//   korvid_bench_reads memory|state TARGET
//     The peak RSS after the state of the head and after reading every
//     document (state: none), and the seconds that opening the file and
//     building the state took: "MIB MIB SECONDS".
// TARGET is a file, or unix:SOCKET for a commit database server.
#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

constexpr int kOld = 1000;
constexpr int kUpdated = 64;
// Commits a transaction while building, the facade reopened between them
// so that its caches stay small however long the history.
constexpr int kChunk = 50000;

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Documents of three families: each shape's own, the old ones, the 64 updated.
std::shared_ptr<ValueKey> keyOf(const std::shared_ptr<Attachment>& texts, unsigned family, int i) {
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "c%u000000-0000-4000-8000-%012x", family, static_cast<unsigned>(i));
    return texts->createKey(UUId::parse(uuid));
}

std::shared_ptr<Attachment> textsOf(const std::shared_ptr<CommitDatabase>& database) {
    return database->definitions()->attachments().front();
}

CommitId setAll(const std::shared_ptr<CommitDatabase>& database, const CommitId& parent, unsigned family, int from,
                int count) {
    const auto texts = textsOf(database);
    auto state = CommitMutableState::make(CommitState::make(parent, database->definitions(), {}));
    for (int i = from; i < from + count; ++i)
        state->set(texts, keyOf(texts, family, i), ValueString::make("value " + std::to_string(i)));
    return database->commitMutations("set " + std::to_string(from), state);
}

int build(const std::string& shape, const fs::path& path, int count) {
    const fs::path part = path.string() + ".part";
    fs::remove(part);
    {
        auto database = CommitDatabase::create(part, "reads benchmark");
        auto definitions = Definitions::make();
        const NameSpace bench(UUId::parse("b0000000-0000-4000-8000-000000000001"), "Bench");
        const auto item = definitions->createConcept(bench, "Item", "");
        definitions->createAttachment(bench, "texts", item, TypeString::instance(), "");
        database->extendDefinitions(definitions);
        CommitId head;
        if (shape == "one")
            head = setAll(database, head, 1, 0, count);
        else if (shape == "old")
            head = setAll(database, head, 2, 0, kOld);
        else if (shape != "each")
            return 2;
        database->close();
        const int commits = shape == "one" ? 0 : count;
        for (int start = 0; start < commits; start += kChunk) {
            database = CommitDatabase::open(part, false);
            database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
            for (int i = start; i < std::min(commits, start + kChunk); ++i)
                head = shape == "each" ? setAll(database, head, 1, i, 1) : setAll(database, head, 3, i % kUpdated, 1);
            database->commitDatabasing()->commit();
            database->close();
        }
    }
    fs::rename(part, path);
    return 0;
}

std::shared_ptr<CommitState> headState(const std::shared_ptr<CommitDatabase>& database) {
    const auto heads = database->headCommitIds();
    if (heads.size() != 1)
        throw std::runtime_error("the history has more than one head");
    return CommitStateBuilder::state(database, *heads.begin());
}

std::vector<std::shared_ptr<ValueKey>> keysOf(const CommitState& state, const std::shared_ptr<Attachment>& texts) {
    std::vector<std::shared_ptr<ValueKey>> keys;
    const auto set = state.keys(texts);
    for (const auto& element : set->elements())
        keys.push_back(ValueKey::cast(element));
    return keys;
}

std::shared_ptr<CommitDatabase> reach(const std::string& target) {
    if (target.rfind("unix:", 0) == 0)
        return CommitDatabase::connectLocal(target.substr(5));
    return CommitDatabase::open(target, true);
}

int figure(const std::string& kind, const std::string& target, double budget) {
    const auto database = reach(target);
    const auto texts = textsOf(database);
    const auto state = headState(database);
    std::vector<std::shared_ptr<ValueKey>> keys;
    if (kind == "old") {
        for (int i = 0; i < kOld; ++i)
            keys.push_back(keyOf(texts, 2, i));
    } else if (kind == "get") {
        keys = keysOf(*state, texts);
    } else if (kind != "enumerate") {
        return 2;
    }
    // The keys listed (enumerate) and the documents read; the seconds they
    // take, the reads past the budget counted at the average of those done.
    const auto timed = [&](std::size_t& read) {
        const auto start = std::chrono::steady_clock::now();
        if (kind == "enumerate")
            keys = keysOf(*state, texts);
        const double listing = since(start);
        std::shuffle(keys.begin(), keys.end(), std::mt19937(1));
        const auto reading = std::chrono::steady_clock::now();
        read = 0;
        while (read < keys.size()) {
            if (state->get(texts, keys[read])->isNil())
                throw std::runtime_error("a document is missing");
            ++read;
            if (read % 16 == 0 && since(reading) > budget)
                break;
        }
        const double reads = since(reading);
        return listing + (read == 0 ? 0 : reads * static_cast<double>(keys.size()) / static_cast<double>(read));
    };
    std::size_t read = 0;
    const double total = timed(read);
    std::size_t again = 0;
    const double warm = timed(again);
    std::printf("%.6f %zu %zu %.6f\n", total, read, keys.size(), warm);
    return 0;
}

int memory(const std::string& target, bool read) {
    const auto start = std::chrono::steady_clock::now();
    const auto database = reach(target);
    const auto texts = textsOf(database);
    const auto state = headState(database);
    const double seconds = since(start);
    const double built = peakMiB();
    if (read)
        for (const auto& key : keysOf(*state, texts))
            state->get(texts, key);
    std::printf("%.1f %.1f %.6f\n", built, peakMiB(), seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "build")
            return build(args[1], args[2], std::stoi(args[3]));
        if (args.size() == 3 && args[0] != "memory")
            return figure(args[0], args[1], std::stod(args[2]));
        if (args.size() == 2 && (args[0] == "memory" || args[0] == "state"))
            return memory(args[1], args[0] == "memory");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: korvid_bench_reads build each|one|old PATH COUNT | get|enumerate|old PATH BUDGET | "
                         "memory PATH\n");
    return 2;
}
