// Merges, the commit grid and synchronisation, each next to its peer in the
// same run:
// - the analysis of a merge of two branches of 10^3 commits each, both
//   touching the same 10^4 documents, next to the reads an analysis cannot
//   avoid: the states of ours, theirs, the base and the merge, and every
//   document read from each; and the state of the stored Merge of the two;
// - the commit tree and its grid over a straight history of 10^5 commits and
//   of half as many, to show that the walk is linear;
// - a local synchronisation (file to file) of 10^4 commits referring to 1 GiB
//   of blobs in all, next to flattening the head of the same data into a new
//   file (and both again into a target in memory, free of the syncs to
//   disk), and the blob transfer alone next to a plain copy of the same bytes
//   from one file to another (read and write, synced at the end, as SQLite
//   syncs its commits) and to the hashing of those bytes that the transfer
//   checks them with; then a sync of the same amount in 8 blobs, each copied
//   alone in pieces, next to a plain copy of the same bytes;
// - named only, the checks of a Merge commit over a history of COUNT
//   commits (10^5 by default) on a root, with side commits on the root
//   stored second: a served Merge of a side commit and the head (a new one
//   each round), the same Merge sent again once stored, an honest writer's
//   commits while a peer sends that stored Merge again and again, and
//   isMergeable of the two on a fresh facade, local and over a UNIX socket.
// Usage: korvid_bench_merges [FOLDER [MIB [merge|grid|sync|alone|check [COUNT]]]]
//   FOLDER defaults to the temporary directory, MIB (the blobs of the
//   synchronisation) to 1024; merge, grid and sync run by default; alone is
//   the sync of blobs copied alone by itself.
#include "korvid_bench_timing.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseFlattener.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitMergeAnalysis.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitNode.h"
#include "Korvid_CommitNodeGridBuilder.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"

#include "remote/support/Korvid_TestCommitServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

constexpr int kBranchCommits = 1000;
constexpr int kDocuments = 10000;
constexpr int kSyncCommits = 10000;

double seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void row(const char* what, double time, const std::string& note = "") {
    std::printf("%-58s %10.3f s  %s\n", what, time, note.c_str());
}

// A commit database with a text attachment and a blob attachment.
struct Store {
    std::shared_ptr<CommitDatabase> database;
    std::shared_ptr<Attachment> texts;
    std::shared_ptr<Attachment> pictures;

    explicit Store(const std::shared_ptr<CommitDatabase>& db) : database(db) {
        auto definitions = Definitions::make();
        const NameSpace bench(UUId::parse("b0000000-0000-4000-8000-000000000002"), "Bench");
        const auto item = definitions->createConcept(bench, "Item", "");
        definitions->createAttachment(bench, "texts", item, TypeString::instance(), "");
        definitions->createAttachment(bench, "pictures", item, TypeBlobId::instance(), "");
        database->extendDefinitions(definitions);
        for (const auto& attachment : database->definitions()->attachments())
            (attachment->typeName().name() == "texts" ? texts : pictures) = attachment;
    }

    // Only sets whole documents, so it needs no state built at the parent.
    template <class Record>
    CommitId commit(const CommitId& parent, const std::string& label, const Record& record) {
        auto state = CommitMutableState::make(CommitState::make(parent, database->definitions(), {}));
        record(*state);
        return database->commitMutations(label, state);
    }
};

void inTransaction(const std::shared_ptr<CommitDatabase>& database, const std::function<void()>& work) {
    database->commitDatabasing()->beginTransaction(TransactionMode::Deferred);
    work();
    database->commitDatabasing()->commit();
}

// Two branches from a base holding every document; each commit of a branch
// sets ten documents, so each branch touches all of them, differently.
void mergeAnalysis(const fs::path& folder) {
    const fs::path path = folder / "bench_merges_analysis.db";
    fs::remove(path);
    Store store(CommitDatabase::create(path, ""));
    std::vector<std::shared_ptr<ValueKey>> keys;
    for (int i = 0; i < kDocuments; ++i)
        keys.push_back(store.texts->createKey());
    CommitId base, ours, theirs, merge;
    const double built = seconds([&] {
        inTransaction(store.database, [&] {
            base = store.commit(CommitId::Invalid(), "base", [&](CommitMutableState& s) {
                for (int i = 0; i < kDocuments; ++i)
                    s.set(store.texts, keys[i], ValueString::make("base " + std::to_string(i)));
            });
            const int perCommit = kDocuments / kBranchCommits;
            for (const char* side : {"ours", "theirs"}) {
                CommitId head = base;
                for (int c = 0; c < kBranchCommits; ++c)
                    head = store.commit(head, side, [&](CommitMutableState& s) {
                        for (int d = 0; d < perCommit; ++d)
                            s.set(store.texts, keys[c * perCommit + d],
                                  ValueString::make(std::string(side) + " " + std::to_string(c)));
                    });
                (std::string(side) == "ours" ? ours : theirs) = head;
            }
            merge = store.database->mergeCommit("merge", ours, theirs);
        });
    });
    std::printf("merge analysis: 2 branches of %d commits, %d documents each (history written in %.1f s)\n",
                kBranchCommits, kDocuments, built);
    // Each on a fresh facade, so that neither finds the other's cache.
    std::size_t documents = 0;
    const double analysis = bestSeconds(3, [&] {
        const auto database = CommitDatabase::open(path, true);
        documents = CommitMergeAnalyzer::analyzeVirtualMerge(database, ours, theirs)->documents().size();
    });
    double mergedAlone = 0;
    const double merged = bestSeconds(3, [&] {
        const auto database = CommitDatabase::open(path, true);
        std::vector<std::shared_ptr<CommitState>> states;
        mergedAlone = seconds([&] { states.push_back(CommitStateBuilder::mergeState(database, ours, theirs)); });
        for (const CommitId& commitId : {ours, theirs, base})
            states.push_back(CommitStateBuilder::state(database, commitId));
        for (const auto& state : states)
            for (const auto& key : keys)
                state->get(store.texts, key);
    });
    // The state of the stored Merge itself, each document read once.
    const double stored = bestSeconds(3, [&] {
        const auto database = CommitDatabase::open(path, true);
        const auto state = CommitStateBuilder::state(database, merge);
        for (const auto& key : keys)
            state->get(store.texts, key);
    });
    char note[128];
    // The state's build alone, and in it the check that the Merge's two
    // commits have diverged, on a facade that has loaded them already.
    const double buildOnly =
        bestSeconds(3, [&] { CommitStateBuilder::state(CommitDatabase::open(path, true), merge); });
    double check = 0;
    {
        const auto database = CommitDatabase::open(path, true);
        CommitStateBuilder::state(database, ours);
        CommitStateBuilder::state(database, theirs);
        check = seconds([&] { database->checkMerge("bench", merge); });
    }
    row("  korvid analyzeVirtualMerge (3-way)", analysis, std::to_string(documents) + " documents with loci");
    row("  korvid state of the stored Merge, each document read", stored, "a fresh facade");
    std::snprintf(note, sizeof note, "no document read; its check of the Merge %.4f s", check);
    row("  korvid state of the stored Merge, built", buildOnly, note);
    std::snprintf(note, sizeof note, "analysis / reads = %.2f (the merged state alone %.3f s)", analysis / merged,
                  mergedAlone);
    row("  peer: the four states and each document read from each", merged, note);
    fs::remove(path);
}

// The tree and the grid of a straight history of n commits; its time per
// commit in microseconds.
double gridOf(const fs::path& folder, int n) {
    const fs::path path = folder / "bench_merges_grid.db";
    fs::remove(path);
    {
        Store store(CommitDatabase::create(path, ""));
        const auto key = store.texts->createKey();
        inTransaction(store.database, [&] {
            CommitId parent;
            for (int i = 0; i < n; ++i)
                parent = store.commit(parent, "c", [&](CommitMutableState& s) {
                    s.set(store.texts, key, ValueString::make(std::to_string(i)));
                });
        });
    }
    const auto database = CommitDatabase::open(path, true);
    double tree = 0;
    const double total = bestSeconds(5, [&] {
        std::shared_ptr<CommitNode> root;
        tree = seconds([&] { root = CommitNode::build(database); });
        const auto grid = CommitNodeGridBuilder::build(root);
        if (grid->rowMax() != static_cast<uint64_t>(n) || grid->columnMax() != 0)
            throw std::runtime_error("the grid of a straight history is not one lane");
    });
    char what[96];
    std::snprintf(what, sizeof what, "  korvid tree + grid of %d commits", n);
    char note[96];
    std::snprintf(note, sizeof note, "%.2f us per commit (the tree read %.3f s of it)", total * 1e6 / n, tree);
    row(what, total, note);
    fs::remove(path);
    return total * 1e6 / n;
}

// Bytes that differ from blob to blob.
void fill(Blob& bytes, uint64_t seed) {
    uint64_t x = seed * 0x9e3779b97f4a7c15ull + 1;
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(bytes.data() + i, &x, 8);
    }
}

void copyFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0)
        throw std::runtime_error("cannot open the files to copy");
    std::vector<char> buffer(64 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0)
            throw std::runtime_error("read failed");
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, got - done);
            if (put < 0)
                throw std::runtime_error("write failed");
            done += put;
        }
    }
    ::fsync(out);
    ::close(in);
    ::close(out);
}

// 10^4 commits, each adding one document that refers to a blob of its own.
void synchronisation(const fs::path& folder, uint64_t mebibytes) {
    const fs::path sourcePath = folder / "bench_merges_source.db", bytesPath = folder / "bench_merges_bytes.bin";
    const uint64_t blobSize = mebibytes * (1ull << 20) / kSyncCommits / 8 * 8;
    fs::remove(sourcePath);
    CommitId head;
    std::set<BlobId> blobIds;
    const double built = seconds([&] {
        Store store(CommitDatabase::create(sourcePath, ""));
        FILE* bytesFile = std::fopen(bytesPath.c_str(), "wb");
        Blob bytes(blobSize);
        inTransaction(store.database, [&] {
            for (int i = 0; i < kSyncCommits; ++i) {
                fill(bytes, i);
                std::fwrite(bytes.data(), 1, bytes.size(), bytesFile);
                const BlobId blobId = store.database->createBlob(BlobLayout(), bytes);
                blobIds.insert(blobId);
                head = store.commit(head, "picture " + std::to_string(i), [&](CommitMutableState& s) {
                    s.set(store.pictures, store.pictures->createKey(), ValueBlobId::make(blobId));
                });
            }
        });
        std::fclose(bytesFile);
    });
    std::printf("synchronisation: %d commits, %d blobs of %llu bytes (%.1f MiB; source written in %.1f s)\n",
                kSyncCommits, kSyncCommits, static_cast<unsigned long long>(blobSize),
                blobSize * double(kSyncCommits) / (1 << 20), built);

    auto fresh = [&](const std::string& name) {
        const fs::path path = folder / name;
        fs::remove(path);
        return CommitDatabase::create(path, "");
    };
    const auto source = CommitDatabase::open(sourcePath, false);

    CommitSynchronizerInfo info;
    const double sync = seconds([&] {
        const auto target = fresh("bench_merges_sync.db");
        info = CommitSynchronizer::make(source->commitDatabasing(), target->commitDatabasing(),
                                        CommitSynchronizer::Mode::Sync, 25000000)
                   ->sync(nullptr);
    });
    fs::remove(folder / "bench_merges_sync.db");
    std::pair<uint64_t, uint64_t> counts;
    const double flatten = seconds([&] {
        const auto target = fresh("bench_merges_flat.db");
        counts = CommitDatabaseFlattener::make()->flatten(source, head, target, "flat", nullptr);
    });
    fs::remove(folder / "bench_merges_flat.db");
    CommitSynchronizerInfoTransmit blobs;
    const double transfer = seconds([&] {
        const auto target = fresh("bench_merges_blobs.db");
        CommitSynchronizer::transmitBlobs("fetch:", blobIds, source->commitDatabasing(), target->commitDatabasing(),
                                          25000000, nullptr, blobs);
    });
    fs::remove(folder / "bench_merges_blobs.db");
    // The same two into a target in memory: what is left without the
    // target's syncs to disk (the sync stores each blob and each commit in a
    // transaction of its own, the flattener all blobs in one).
    const double syncInMemory = seconds([&] {
        const auto target = CommitDatabase::createInMemory();
        CommitSynchronizer::make(source->commitDatabasing(), target->commitDatabasing(),
                                 CommitSynchronizer::Mode::Sync, 25000000)
            ->sync(nullptr);
    });
    const double flattenInMemory = seconds([&] {
        CommitDatabaseFlattener::make()->flatten(source, head, CommitDatabase::createInMemory(), "flat", nullptr);
    });
    const double copy = seconds([&] { copyFile(bytesPath, folder / "bench_merges_copy.bin"); });
    fs::remove(folder / "bench_merges_copy.bin");
    // What a transfer that checks every blob against its id adds at the
    // least: the ids of the same bytes, computed again from memory.
    double hashing = 0;
    {
        Blob bytes(blobSize);
        for (int i = 0; i < kSyncCommits; ++i) {
            fill(bytes, i);
            hashing += seconds([&] { blobIds.erase(BlobId(BlobLayout(), bytes)); });
        }
    }

    char note[128];
    std::snprintf(note, sizeof note, "%llu commits, %llu blobs, %.1f MiB/s",
                  static_cast<unsigned long long>(info.fetch.commits),
                  static_cast<unsigned long long>(info.fetch.blobs), info.fetch.blobBytes / sync / (1 << 20));
    row("  korvid sync (file to file)", sync, note);
    std::snprintf(note, sizeof note, "%llu documents, %llu blobs; sync / flatten = %.2f",
                  static_cast<unsigned long long>(counts.first), static_cast<unsigned long long>(counts.second),
                  sync / flatten);
    row("  peer: flatten the head into a new file", flatten, note);
    row("  korvid sync into a target in memory", syncInMemory, "");
    std::snprintf(note, sizeof note, "sync / flatten = %.2f", syncInMemory / flattenInMemory);
    row("  peer: flatten into a target in memory", flattenInMemory, note);
    std::snprintf(note, sizeof note, "%llu blobs, %.1f MiB/s", static_cast<unsigned long long>(blobs.blobs),
                  blobs.blobBytes / transfer / (1 << 20));
    row("  korvid blob transfer alone", transfer, note);
    std::snprintf(note, sizeof note, "%.1f MiB/s; transfer / copy = %.2f", fs::file_size(bytesPath) / copy / (1 << 20),
                  transfer / copy);
    row("  peer: plain copy of the same bytes (read, write, fsync)", copy, note);
    std::snprintf(note, sizeof note, "%.1f MiB/s; transfer / hashing = %.2f",
                  fs::file_size(bytesPath) / hashing / (1 << 20), transfer / hashing);
    row("  peer: the ids of the same bytes, hashed in memory", hashing, note);
    fs::remove(bytesPath);
    fs::remove(sourcePath);
}

// A sync of blobs each too large for a pack, copied alone in pieces of
// 25,000,000 bytes (each whole before the target is written), next to a
// plain copy of the same bytes.
void aloneSynchronisation(const fs::path& folder, uint64_t mebibytes) {
    constexpr int kAlone = 8;
    const fs::path sourcePath = folder / "bench_merges_alone.db", bytesPath = folder / "bench_merges_alone.bin";
    const uint64_t blobSize = mebibytes * (1ull << 20) / kAlone / 8 * 8;
    fs::remove(sourcePath);
    {
        Store store(CommitDatabase::create(sourcePath, ""));
        FILE* bytesFile = std::fopen(bytesPath.c_str(), "wb");
        Blob bytes(blobSize);
        CommitId head;
        for (int i = 0; i < kAlone; ++i) {
            fill(bytes, 100 + i);
            std::fwrite(bytes.data(), 1, bytes.size(), bytesFile);
            const BlobId blobId = store.database->createBlob(BlobLayout(), bytes);
            head = store.commit(head, "large " + std::to_string(i), [&](CommitMutableState& s) {
                s.set(store.pictures, store.pictures->createKey(), ValueBlobId::make(blobId));
            });
        }
        std::fclose(bytesFile);
    }
    std::printf("synchronisation of blobs copied alone: %d commits, %d blobs of %.1f MiB\n", kAlone, kAlone,
                blobSize / double(1 << 20));
    const auto source = CommitDatabase::open(sourcePath, true);
    CommitSynchronizerInfo info;
    const double sync = seconds([&] {
        fs::remove(folder / "bench_merges_alone_sync.db");
        const auto target = CommitDatabase::create(folder / "bench_merges_alone_sync.db", "");
        info = CommitSynchronizer::make(source->commitDatabasing(), target->commitDatabasing(),
                                        CommitSynchronizer::Mode::Fetch, 25000000)
                   ->sync(nullptr);
    });
    fs::remove(folder / "bench_merges_alone_sync.db");
    const double copy = seconds([&] { copyFile(bytesPath, folder / "bench_merges_alone_copy.bin"); });
    fs::remove(folder / "bench_merges_alone_copy.bin");
    char note[128];
    std::snprintf(note, sizeof note, "%llu blobs, %.1f MiB/s; sync / copy = %.2f",
                  static_cast<unsigned long long>(info.fetch.blobs), info.fetch.blobBytes / sync / (1 << 20),
                  sync / copy);
    row("  korvid sync (file to file)", sync, note);
    std::snprintf(note, sizeof note, "%.1f MiB/s", fs::file_size(bytesPath) / copy / (1 << 20));
    row("  peer: plain copy of the same bytes (read, write, fsync)", copy, note);
    fs::remove(bytesPath);
    fs::remove(sourcePath);
}


// The Merge record of `parent` and `target`, as a peer sends it.
std::shared_ptr<CommitData> mergeRecord(const std::shared_ptr<CommitDatabase>& database, const CommitId& parent,
                                        const CommitId& target) {
    const auto merge = Commit::makeMerge(parent, "merge", target, database->streamCodecInstancing());
    auto header = merge->header();
    return CommitData::make(std::move(header), Blob());
}

// The merge check over a history of `count` commits on a root, with side
// commits on the root stored right after it.
void mergeCheck(const fs::path& folder, int count) {
    constexpr int kSides = 5;
    const fs::path path = folder / "bench_merges_check.db";
    const std::string socket = (folder / "bench_merges_check.sock").string();
    fs::remove(path);
    fs::remove(socket);
    CommitId head;
    std::vector<CommitId> sides;
    const double built = seconds([&] {
        Store store(CommitDatabase::create(path, ""));
        const auto key = store.texts->createKey();
        inTransaction(store.database, [&] {
            const CommitId root = store.commit(CommitId::Invalid(), "root", [&](CommitMutableState& s) {
                s.set(store.texts, key, ValueString::make("root"));
            });
            for (int i = 0; i < kSides; ++i)
                sides.push_back(store.commit(root, "side", [&](CommitMutableState& s) {
                    s.set(store.texts, store.texts->createKey(), ValueString::make("side " + std::to_string(i)));
                }));
            head = root;
            for (int i = 0; i < count; ++i)
                head = store.commit(head, "c", [&](CommitMutableState& s) {
                    s.set(store.texts, key, ValueString::make(std::to_string(i)));
                });
        });
    });
    std::printf("merge check: a history of %d commits on a root, %d side commits stored second (written in %.1f s)\n",
                count, kSides, built);
    const auto local = CommitDatabase::open(path, false);
    double mergeable = 0;
    bool answer = false;
    const double localCheck = bestSeconds(3, [&] {
        const auto fresh = CommitDatabase::open(path, true);
        mergeable = seconds([&] { answer = fresh->isMergeable(sides[0], head); });
    });
    row("  korvid local isMergeable(side, head), a fresh facade", localCheck, answer ? "mergeable" : "NOT mergeable");
    // The store's own check of a new Merge, without the sync to disk of its
    // commit: in a transaction rolled back.
    const double checked = bestSeconds(3, [&] {
        const auto& storage = local->commitDatabasing();
        storage->beginTransaction(TransactionMode::Immediate);
        if (!storage->createCommitData(mergeRecord(local, sides[0], head)))
            throw std::runtime_error("a new Merge was not stored");
        storage->rollback();
    });
    row("  korvid local check and insert of Merge(side, head)", checked, "rolled back: no sync to disk");
    {
        KorvidTest::TestCommitServer server(path, Socket::createPassiveLocal(socket), true);
        const double remoteCheck = bestSeconds(3, [&] {
            const auto fresh = CommitDatabase::connectLocal(socket);
            answer = fresh->isMergeable(sides[0], head);
        });
        row("  korvid remote isMergeable(side, head), a fresh facade", remoteCheck,
            answer ? "mergeable" : "NOT mergeable");
        const auto peer = CommitDatabaseRemote::connectLocal(socket);
        std::vector<double> served;
        for (int i = 1; i < kSides; ++i) {
            const auto record = mergeRecord(local, sides[i], head);
            served.push_back(seconds([&] {
                if (!peer->createCommitData(record))
                    throw std::runtime_error("a new Merge was not stored");
            }));
        }
        std::sort(served.begin(), served.end());
        char note[128];
        std::snprintf(note, sizeof note, "median of %zu, the slowest %.3f s", served.size(), served.back());
        row("  korvid served Merge(side, head), stored", served[served.size() / 2], note);
        const auto stored = mergeRecord(local, sides[1], head);
        constexpr int kResends = 20;
        const double resent = seconds([&] {
            for (int i = 0; i < kResends; ++i)
                if (peer->createCommitData(stored))
                    throw std::runtime_error("a stored Merge was stored again");
        }) / kResends;
        row("  korvid served Merge sent again once stored", resent, "each");
        // An honest writer beside a peer that sends the stored Merge in a loop.
        const auto writer = CommitDatabase::connectLocal(socket);
        Store store(writer);
        std::atomic<bool> writing{true};
        std::atomic<int> sent{0};
        std::thread hostile([&] {
            const auto again = CommitDatabaseRemote::connectLocal(socket);
            while (writing.load()) {
                again->createCommitData(stored);
                ++sent;
            }
        });
        while (sent.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        constexpr int kHonest = 10;
        std::vector<double> honest;
        int failed = 0;
        {
            CommitId parent = head;
            for (int i = 0; i < kHonest; ++i) {
                // Spread over the peer's requests, as a writer's commits are.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                try {
                    honest.push_back(seconds([&] {
                        parent = store.commit(parent, "honest", [&](CommitMutableState& s) {
                            s.set(store.texts, store.texts->createKey(), ValueString::make("honest"));
                        });
                    }));
                } catch (const Error&) {
                    ++failed;
                }
            }
        }
        writing.store(false);
        hostile.join();
        std::sort(honest.begin(), honest.end());
        std::snprintf(note, sizeof note, "%d of %d failed; the median %.3f s", failed, kHonest,
                      honest.empty() ? 0.0 : honest[honest.size() / 2]);
        row("  korvid honest commit beside a peer resending, the slowest", honest.empty() ? 0.0 : honest.back(), note);
    }
    fs::remove(socket);
    fs::remove(path);
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const uint64_t mebibytes = argc > 2 ? std::stoull(argv[2]) : 1024;
    const std::string part = argc > 3 ? argv[3] : "";
    if (part.empty() || part == "merge")
        mergeAnalysis(folder);
    if (part.empty() || part == "grid") {
        std::printf("grid of a straight history (best of 5)\n");
        const double half = gridOf(folder, 50000);
        const double full = gridOf(folder, 100000);
        std::printf("  per-commit time, 10^5 over 5x10^4: %.2f (1 is linear)\n", full / half);
    }
    if (part.empty() || part == "sync")
        synchronisation(folder, mebibytes);
    if (part.empty() || part == "sync" || part == "alone")
        aloneSynchronisation(folder, mebibytes);
    if (part == "check")
        mergeCheck(folder, argc > 4 ? std::stoi(argv[4]) : 100000);
    return 0;
}
