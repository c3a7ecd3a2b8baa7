// The C++ side of tools/korvid_bench_history.py: what its Python cannot
// reach, since a Python commit is made on a state built from the database
// and these must be made on a bare state of their parent, as a program
// appending to a long history does.
// Usage:
//   korvid_bench_history build PATH COUNT
//     A history of COUNT commits in PATH (written as PATH.part, renamed when
//     complete) and its ids in PATH.ids, one "name id" a line: a line of
//     COUNT - 2 commits from the root to the head, each one update of one of
//     64 documents, then two side commits stored last: "old", a child of the
//     root, and "recent", a child of the commit 10 below the head.
//   korvid_bench_history heads TARGET HEAD
//     headCommitIds on a fresh facade, one more commit on HEAD through the
//     same facade, headCommitIds again: "first SECONDS after SECONDS".
//   korvid_bench_history append TARGET HEAD COUNT [PER_TRANSACTION]
//     COUNT commits appended on HEAD after 10 to warm the facade, in 10
//     batches, PER_TRANSACTION commits a transaction (500 by default), each
//     transaction's end included: "append MICROSECONDS" a commit of the
//     median batch.
// TARGET is a file, or unix:SOCKET for a commit database server.
#include "korvid_bench_timing.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"
#include "Korvid_TransactionMode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

constexpr int kDocuments = 64;
constexpr int kRecentDepth = 10;
// Commits per transaction while building, the facade reopened between
// them so that its caches stay small however long the history.
constexpr int kBuildChunk = 50000;

// The 64 documents are the same in every history and every run.
std::shared_ptr<ValueKey> documentKey(const std::shared_ptr<Attachment>& texts, int i) {
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "b1000000-0000-4000-8000-%012x", ((i % kDocuments) + kDocuments) % kDocuments);
    return texts->createKey(UUId::parse(uuid));
}

std::shared_ptr<Attachment> textsOf(const std::shared_ptr<CommitDatabase>& database) {
    return database->definitions()->attachments().front();
}

// One update of one document on a bare state of `parent`.
CommitId update(const std::shared_ptr<CommitDatabase>& database, const std::shared_ptr<Attachment>& texts,
                const CommitId& parent, int i, const std::string& label) {
    auto state = CommitMutableState::make(CommitState::make(parent, database->definitions(), {}));
    state->set(texts, documentKey(texts, i), ValueString::make("value " + std::to_string(i)));
    return database->commitMutations(label, state);
}

std::shared_ptr<CommitDatabase> reach(const std::string& target) {
    if (target.rfind("unix:", 0) == 0)
        return CommitDatabase::connectLocal(target.substr(5));
    return CommitDatabase::open(target, false);
}

CommitId parseId(const std::string& text) {
    const auto value = CommitId::parseEncoded(text.data(), text.size());
    if (!value) {
        std::fprintf(stderr, "not a commit id: %s\n", text.c_str());
        std::exit(2);
    }
    return *value;
}

int build(const fs::path& path, int count) {
    if (count < kRecentDepth + 3) {
        std::fprintf(stderr, "a history needs at least %d commits\n", kRecentDepth + 3);
        return 2;
    }
    const fs::path part = path.string() + ".part";
    fs::remove(part);
    {
        auto database = CommitDatabase::create(part, "history benchmark");
        auto definitions = Definitions::make();
        const NameSpace bench(UUId::parse("b0000000-0000-4000-8000-000000000001"), "Bench");
        const auto item = definitions->createConcept(bench, "Item", "");
        definitions->createAttachment(bench, "texts", item, TypeString::instance(), "");
        database->extendDefinitions(definitions);
        database->close();
    }
    const int line = count - 2;
    std::vector<CommitId> kept;  // the root and the commit the recent branch forks at
    CommitId head;
    for (int start = 0; start < line; start += kBuildChunk) {
        auto database = CommitDatabase::open(part, false);
        const auto texts = textsOf(database);
        database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
        for (int i = start; i < std::min(line, start + kBuildChunk); ++i) {
            head = update(database, texts, head, i, "update " + std::to_string(i));
            if (i == 0 || i == line - 1 - kRecentDepth)
                kept.push_back(head);
        }
        database->commitDatabasing()->commit();
        database->close();
    }
    auto database = CommitDatabase::open(part, false);
    const auto texts = textsOf(database);
    // Values no commit of the line wrote: a side commit that repeated one
    // of the line's would be that very commit.
    const CommitId old = update(database, texts, kept.front(), count, "old branch");
    const CommitId recent = update(database, texts, kept.back(), count + 1, "recent branch");
    database->close();
    std::ofstream ids(path.string() + ".ids");
    ids << "root " << kept.front().encoded() << "\nhead " << head.encoded() << "\nold " << old.encoded()
        << "\nrecent " << recent.encoded() << "\n";
    ids.close();
    fs::rename(part, path);
    return 0;
}

int heads(const std::string& target, const CommitId& head) {
    auto database = reach(target);
    const auto texts = textsOf(database);
    std::size_t found = 0;
    const double first = bestSeconds(1, [&] { found = database->headCommitIds().size(); });
    const CommitId added = update(database, texts, head, -1, "one more");
    std::set<CommitId> after;
    const double again = bestSeconds(1, [&] { after = database->headCommitIds(); });
    if (after.size() != found || after.count(added) != 1 || after.count(head) != 0) {
        std::fprintf(stderr, "the heads after one more commit are wrong\n");
        return 1;
    }
    std::printf("first %.6f after %.6f\n", first, again);
    return 0;
}

int append(const std::string& target, CommitId head, int count, int perTransaction) {
    constexpr int kBatches = 10;
    auto database = reach(target);
    const auto texts = textsOf(database);
    const auto& databasing = database->commitDatabasing();
    databasing->beginTransaction(TransactionMode::Deferred);
    for (int i = 0; i < 10; ++i)
        head = update(database, texts, head, i, "warm " + std::to_string(i));
    databasing->commit();
    // Each transaction's commit included: what a transaction leaves to its
    // end is part of the cost. The median batch: a pause of the machine
    // spoils one batch, not the figure.
    std::vector<double> batches;
    const int perBatch = std::max(1, count / kBatches);
    for (int batch = 0; batch < kBatches; ++batch)
        batches.push_back(bestSeconds(1, [&] {
            for (int i = 0; i < perBatch; ++i) {
                if (i % perTransaction == 0)
                    databasing->beginTransaction(TransactionMode::Deferred);
                head = update(database, texts, head, i, "append " + std::to_string(i));
                if ((i + 1) % perTransaction == 0 || i + 1 == perBatch)
                    databasing->commit();
            }
        }));
    std::sort(batches.begin(), batches.end());
    std::printf("append %.3f\n", batches[kBatches / 2] / perBatch * 1e6);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "build")
            return build(args[1], std::stoi(args[2]));
        if (args.size() == 3 && args[0] == "heads")
            return heads(args[1], parseId(args[2]));
        if ((args.size() == 4 || args.size() == 5) && args[0] == "append")
            return append(args[1], parseId(args[2]), std::stoi(args[3]), args.size() == 5 ? std::stoi(args[4]) : 500);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: korvid_bench_history build PATH COUNT | heads TARGET HEAD | append TARGET HEAD "
                         "COUNT [PER_TRANSACTION]\n");
    return 2;
}
