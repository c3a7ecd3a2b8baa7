// What the commit engine holds while it writes, each figure the peak RSS
// (VmHWM) of a fresh process, next to its baseline in the same run:
// - one commit setting N small documents, through one dispatch of a store
//   (which then takes the state of the new commit), next to the flat
//   database holding the same documents, and the state of that commit read
//   back in a fresh process, every document got;
// - a writer that made N commits of one small update each through one store
//   (PER_TRANSACTION a transaction), next to a fresh process taking the state
//   of the same head.
// Usage: korvid_bench_commit_memory [FOLDER [large|writer] [N]]
//   FOLDER defaults to the temporary directory; both parts run by default,
//   at 10^6 documents and 10^6 commits unless N is given. The child
//   commands the parts run are the same program:
//   korvid_bench_commit_memory commit PATH N | flat PATH N | read PATH |
//                              write PATH N PER_TRANSACTION | fresh PATH
#include "Korvid_Attachment.h"
#include "Korvid_AttachmentMutating.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStore.h"
#include "Korvid_Database.h"
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

// Given a command word, main runs one workload in this process and ends by printing its peak;
// otherwise large and writer start this same program once per workload through child and tabulate
// what comes back. Separate processes are needed because a high-water mark does not drop when
// memory is freed, so a second workload would inherit the first one's peak. Order matters within a
// part: the file that commit or write leaves behind is the one read or fresh then opens, and it is
// removed only after the last child has ended.
constexpr int kWriterDocuments = 64;

// Declares a single attachment, which is why the workloads can take attachments().front() as the
// one to write or read.
std::shared_ptr<Definitions> benchDefinitions() {
    auto definitions = Definitions::make();
    const NameSpace bench(UUId::parse("b0000000-0000-4000-8000-000000000001"), "Bench");
    const auto item = definitions->createConcept(bench, "Item", "");
    definitions->createAttachment(bench, "texts", item, TypeString::instance(), "");
    return definitions;
}

// The key depends on i alone, so separate processes and both kinds of database address the same
// documents. The last group is i as 12 hex digits, so 255 ends in 0000000000ff; the text is 36
// characters and fits the buffer with its terminator.
std::shared_ptr<ValueKey> keyOf(const std::shared_ptr<Attachment>& texts, int i) {
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "c1000000-0000-4000-8000-%012x", i);
    return texts->createKey(UUId::parse(uuid));
}

std::shared_ptr<Value> valueOf(int i) { return ValueString::make("value of document " + std::to_string(i)); }

// Kibibytes from /proc/self/status.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the whole field name match, not just the start of a longer one.
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    // Reached when the file cannot be read or lacks the field; the -1 travels through the printed
    // line to the parent, where it counts as no measurement.
    return -1;
}

// child looks for this exact "peak " prefix, so the two must change together.
void printPeak() { std::printf("peak %ld\n", statusKiB("VmHWM")); }

// Removes any file left by an earlier run first, so the new database starts empty; removing a
// missing file is not an error.
std::shared_ptr<CommitDatabase> createCommitDatabase(const fs::path& path) {
    fs::remove(path);
    auto database = CommitDatabase::create(path, "");
    database->extendDefinitions(benchDefinitions());
    return database;
}

int commitMany(const fs::path& path, int count) {
    auto database = createCommitDatabase(path);
    const auto texts = database->definitions()->attachments().front();
    auto store = CommitStore::make();
    store->use(database);
    store->dispatch("many", [&](const std::shared_ptr<AttachmentMutating>& state) {
        for (int i = 0; i < count; ++i)
            state->set(texts, keyOf(texts, i), valueOf(i));
    });
    // Without a valid commit in the store the peak would measure nothing useful, so this exits
    // with 1 and prints none.
    if (!store->state() || !store->state()->commitId().isValid())
        return 1;
    printPeak();
    return 0;
}

int flatMany(const fs::path& path, int count) {
    fs::remove(path);
    auto database = Database::create(path, "");
    database->extendDefinitions(benchDefinitions());
    const auto texts = database->definitions()->attachments().front();
    // One transaction around all the sets, to match the single commit it is compared with.
    database->beginTransaction(TransactionMode::Deferred);
    for (int i = 0; i < count; ++i)
        database->set(texts, keyOf(texts, i), valueOf(i));
    database->commit();
    printPeak();
    return 0;
}

// Gives null unless there is exactly one head, so a database without commits or with diverged ones
// makes the caller fail instead of measuring an arbitrary state.
std::shared_ptr<CommitState> headState(const std::shared_ptr<CommitDatabase>& database) {
    const auto heads = database->headCommitIds();
    if (heads.size() != 1)
        return nullptr;
    return CommitStateBuilder::state(database, *heads.begin());
}

int readBack(const fs::path& path) {
    auto database = CommitDatabase::open(path, true);
    const auto texts = database->definitions()->attachments().front();
    const auto state = headState(database);
    if (!state)
        return 1;
    // Counting the non-nil values makes the loop fetch each document; the parent skips the printed
    // count, as it does not start with "peak ".
    std::size_t got = 0;
    const auto keys = state->keys(texts);
    for (const auto& key : keys->elements())
        got += state->get(texts, ValueKey::cast(key))->isNil() ? 0 : 1;
    std::printf("documents %zu\n", got);
    printPeak();
    return 0;
}

int writeMany(const fs::path& path, int count, int perTransaction) {
    auto database = createCommitDatabase(path);
    const auto texts = database->definitions()->attachments().front();
    std::vector<std::shared_ptr<ValueKey>> keys;
    // The keys are made once and reused in turn: update 64 writes document 0 again, so the history
    // grows while the set of documents stays small.
    for (int i = 0; i < kWriterDocuments; ++i)
        keys.push_back(keyOf(texts, i));
    auto store = CommitStore::make();
    store->use(database);
    const auto& databasing = database->commitDatabasing();
    for (int i = 0; i < count; ++i) {
        if (i % perTransaction == 0)
            databasing->beginTransaction(TransactionMode::Deferred);
        store->dispatchSet("update " + std::to_string(i), texts, keys[i % kWriterDocuments], valueOf(i));
        // The second test closes a last, partial transaction. With 12000 commits at 5000 each,
        // transactions begin at 0, 5000 and 10000 and end after 4999, 9999 and 11999.
        if ((i + 1) % perTransaction == 0 || i + 1 == count) {
            databasing->commit();
        }
    }
    // Taken before any check: reading every commit back maps the file.
    printPeak();
    // The store must end on the database's head; if not, the exit status makes the parent drop the
    // peak already printed.
    return store->state()->commitId() == *database->headCommitIds().begin() ? 0 : 1;
}

int fresh(const fs::path& path) {
    auto database = CommitDatabase::open(path, true);
    if (!headState(database))
        return 1;
    printPeak();
    return 0;
}

// The peak, in KiB, the child command printed.
long child(const std::string& self, const std::string& arguments) {
    const std::string command = self + " " + arguments;
    // Only standard output is captured, so a child's error messages still reach the terminal.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        if (std::string(line).rfind("peak ", 0) == 0)
            peak = std::strtol(line + 5, nullptr, 10);
    // pclose waits for the child and returns its status, so a failed or killed child yields -1
    // even if it had printed a peak.
    if (pclose(pipe) != 0)
        return -1;
    return peak;
}

// A baseline of 0 marks a row that has none and -1 one that failed; both leave out the ratio. For
// example, 204800 KiB against 102400 prints 200.0 MiB and 2.00x.
void row(const char* what, long kib, long baseline) {
    std::printf("%-58s %9.1f MiB", what, static_cast<double>(kib) / 1024.0);
    if (baseline > 0)
        std::printf(" %6.2fx", static_cast<double>(kib) / static_cast<double>(baseline));
    std::printf("\n");
}

void large(const std::string& self, const fs::path& folder, int count) {
    const fs::path commits = folder / "bench_memory_large.kcdb";
    const fs::path flat = folder / "bench_memory_large.kdb";
    const long flatPeak = child(self, "flat " + flat.string() + " " + std::to_string(count));
    const long commitPeak = child(self, "commit " + commits.string() + " " + std::to_string(count));
    // Must follow the commit child, whose file it opens.
    const long readPeak = child(self, "read " + commits.string());
    std::printf("one commit of %d small documents (peak RSS, ratio to the flat database)\n", count);
    row("the flat database, the same documents", flatPeak, 0);
    row("one dispatch setting them all", commitPeak, flatPeak);
    row("its state read back, every document got", readPeak, flatPeak);
    fs::remove(commits);
    fs::remove(flat);
}

void writer(const std::string& self, const fs::path& folder, int count) {
    const fs::path path = folder / "bench_memory_writer.kcdb";
    const long writerPeak = child(self, "write " + path.string() + " " + std::to_string(count) + " 5000");
    const long freshPeak = child(self, "fresh " + path.string());
    std::printf("a writer of %d commits, 5000 a transaction (peak RSS, ratio to a fresh state of its head)\n", count);
    row("a fresh state of the head", freshPeak, 0);
    row("the writer", writerPeak, freshPeak);
    // Spreads the difference over the commits: 307200 KiB against 204800 over 10^6 commits gives
    // 0.102 KiB each. It needs both peaks, and a count above zero to divide by.
    if (count > 0 && writerPeak > 0 && freshPeak > 0)
        std::printf("%-58s %9.3f KiB\n", "  the writer beyond the fresh state, a commit",
                    static_cast<double>(writerPeak - freshPeak) / count);
    fs::remove(path);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // Commands are matched by word and argument count before the folder form, so these words
        // take precedence over a folder of the same name.
        if (args.size() == 3 && args[0] == "commit")
            return commitMany(args[1], std::stoi(args[2]));
        if (args.size() == 3 && args[0] == "flat")
            return flatMany(args[1], std::stoi(args[2]));
        if (args.size() == 2 && args[0] == "read")
            return readBack(args[1]);
        if (args.size() == 4 && args[0] == "write")
            return writeMany(args[1], std::stoi(args[2]), std::stoi(args[3]));
        if (args.size() == 2 && args[0] == "fresh")
            return fresh(args[1]);
        if (args.size() <= 3) {
            const fs::path folder = args.empty() ? fs::temp_directory_path() : fs::path(args[0]);
            const std::string part = args.size() > 1 ? args[1] : "";
            const int count = args.size() > 2 ? std::stoi(args[2]) : 1000000;
            // Resolves the running executable to an absolute path, so the children are this same
            // binary however it was started.
            const std::string self = fs::canonical("/proc/self/exe").string();
            if (part.empty() || part == "large")
                large(self, folder, count);
            if (part.empty() || part == "writer")
                writer(self, folder, count);
            return 0;
        }
    } catch (const std::exception& error) {
        // Also catches a count that std::stoi cannot parse; in a child, the status 1 tells the
        // parent that the measurement failed.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: korvid_bench_commit_memory [FOLDER [large|writer] [N]]\n");
    return 2;
}
