// Remote access next to the same calls on the local database, in the same
// run: commitMutations, commit record reads and flat-database document reads
// over a UNIX socket and over loopback TCP; a remote service call next to a
// raw ping-pong of the same bytes on a UNIX socket. The servers run on
// threads of this process (the flat database and the service behind the
// test doubles of their hosts). Each figure is the sum over 5 rounds that
// take turns, so a busy moment of the machine falls on every column.
// Named only, `history[=N]` walks and fetches a served history of N (2,300)
// commits of 1 MiB, each figure in a fresh process (servedHistory).
// Named only, `blobs` reads and writes blobs of 1, 64 and 256 MiB (or the
// sizes given in MiB) with the memory and page faults of client and server,
// each server in a process of its own (korvid_bench_blob_transfers.h).
//
//   korvid_bench_remote [COUNT] [commits] [documents] [service] [blobs[=MIB,...]] [history[=N]]
//   (default 10000 of each; the first three parts unless some are named)

#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitSynchronizer.h"
#include "Korvid_DatabaseRemote.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketServiceCalls.h"
#include "Korvid_ServiceRemote.h"
#include "Korvid_ServiceRemoteFunctionPoolFunction.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeKey.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueString.h"

#include "Korvid_TestKTLSource.h"
#include "remote/support/Korvid_TestCommitServer.h"
#include "remote/support/Korvid_TestRepositoryServer.h"
#include "remote/support/Korvid_TestServiceHost.h"

#include "korvid_bench_blob_transfers.h"
#include "korvid_bench_sockets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Korvid;

namespace {

using Clock = std::chrono::steady_clock;
// alternate gives each column one fifth of the calls per round: the default count of 10000 makes
// chunks of 2000 calls.
constexpr int kRounds = 5;

// The callers take attachments().at(0) as the texts, so `texts` has to stay the first attachment
// that these definitions yield.
const std::string kKTL = "namespace Bench {6b6f7276-6964-0000-0000-0000000000c1} {\n"
                         "    concept Item;\n"
                         "    attachment<Item, string> texts;\n"
                         "};\n";

// Parses the text anew on each call, so every database and the service host get a Definitions
// object of their own with the same ids in it.
std::shared_ptr<Definitions> benchDefinitions() {
    auto definitions = Definitions::make();
    definitions->extend(Korvid::Test::parseKTL(kKTL).definitions);
    return definitions;
}

// Turns a number into a repeatable id, so a reader can rebuild the key a writer used without
// storing it. The number fills the last eight bytes, lowest byte last: 258 gives bytes[15] = 2 and
// bytes[14] = 1.
UUId instance(uint64_t n) {
    UUId::Bytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[15 - i] = uint8_t(n >> (8 * i));
    // The loop writes bytes 8 to 15 only, so this mark leaves the number intact; it also keeps
    // instance(0) from being all zeros.
    bytes[0] = 1;
    return UUId(bytes);
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The sums over kRounds rounds of `count / kRounds` calls of each column,
// the columns taking turns.
std::vector<double> alternate(uint64_t count, const std::vector<std::function<void(uint64_t)>>& columns) {
    // One sum per column, in seconds and in the order of `columns`; row and the service table rely
    // on that order.
    std::vector<double> sums(columns.size(), 0.0);
    uint64_t next = 0;
    for (int round = 0; round < kRounds; ++round) {
        const uint64_t chunk = count / kRounds;
        // The columns run the same index range before `next` moves on. With a count of 10000,
        // round 0 passes 0 to 1999 to each column and round 1 passes 2000 to 3999, so no column
        // gets easier keys than another.
        for (size_t c = 0; c < columns.size(); ++c) {
            const auto start = Clock::now();
            for (uint64_t i = 0; i < chunk; ++i)
                columns[c](next + i);
            // The clock spans the whole chunk, not single calls, so reading it costs next to
            // nothing per call. The indirect call through std::function is included, equally in
            // each column.
            sums[c] += seconds(start);
        }
        next += chunk;
    }
    return sums;
}

void row(const char* name, uint64_t count, const std::vector<double>& sums) {
    std::printf("| %-22s | %7llu | %10.2f | %10.2f (%5.2fx) | %10.2f (%5.2fx) |\n", name,
                static_cast<unsigned long long>(count), sums[0] * 1e6 / double(count), sums[1] * 1e6 / double(count),
                sums[1] / sums[0], sums[2] * 1e6 / double(count), sums[2] / sums[0]);
}

// One column of the commit figures, the same code whether the database is a local file or a
// connection. commit records the ids that read later looks up, so the commit pass has to come
// first.
struct CommitSide {
    std::shared_ptr<CommitDatabase> database;
    std::shared_ptr<Attachment> texts;
    std::vector<CommitId> made;

    explicit CommitSide(std::shared_ptr<CommitDatabase> db) : database(std::move(db)) {
        // The definitions have to be in the database before the attachment can be looked up in it.
        database->extendDefinitions(benchDefinitions());
        texts = database->definitions()->attachments().at(0);
    }
    void commit(uint64_t i) {
        // Each commit starts from the invalid id and not from the previous commit, so the state
        // built here does not take in the earlier commits and the work stays alike from the first
        // call to the last.
        auto state = CommitMutableState::make(CommitStateBuilder::state(database, CommitId::Invalid()));
        state->set(texts, texts->createKey(instance(i)), ValueString::make("text " + std::to_string(i)));
        made.push_back(database->commitMutations("c" + std::to_string(i), state));
    }
    void read(uint64_t i) {
        // The remainder is taken by made.size(), so `made` must not be empty. alternate gives both
        // passes the same count: when that leaves no commits to make, it leaves no reads either.
        if (!database->commitDatabasing()->commitData(made[i % made.size()]))
            throw std::runtime_error("a commit went missing");
    }
};

struct DocumentSide {
    std::shared_ptr<Databasing> database;
    std::shared_ptr<Attachment> texts;
    // Must not exceed the number of documents that documentDatabase stored, or read asks for a key
    // that was never set and throws.
    uint64_t documents = 100;

    void read(uint64_t i) {
        // Indices past the last document wrap round: with 100 documents, call 250 reads document
        // 50.
        const auto key = texts->createKey(instance(i % documents));
        if (database->get(texts, key)->isNil())
            throw std::runtime_error("a document went missing");
    }
};

std::shared_ptr<DatabaseSQLite> documentDatabase(const std::filesystem::path& path, uint64_t documents) {
    auto database = DatabaseSQLite::create(path, "documents");
    database->extendDefinitions(benchDefinitions());
    const auto texts = database->definitions()->attachments().at(0);
    // One transaction around all the sets spares a separate SQLite commit for each document.
    // Immediate takes the write lock at the start, not at the first write.
    database->beginTransaction(TransactionMode::Immediate);
    for (uint64_t i = 0; i < documents; ++i)
        database->set(texts, texts->createKey(instance(i)), ValueString::make("document " + std::to_string(i)));
    database->commit();
    return database;
}


// A line of `commits` commits on a root, each setting one of four texts to
// `bytes` bytes of its own (2,300 of 1 MiB pass the 2 GiB a message holds
// together); then, each in a fresh child process with the server in one of
// its own: the state of the head on the file and served, isAncestor of the
// root and the head served, and a fetch into an empty file from the file and
// served, with the time and the peak memory of client and server.
void servedHistory(const std::filesystem::path& folder, uint64_t commits, uint64_t bytes) {
    const auto path = folder / "history.kcdb";
    // Both are filled by the loop below: `root` with the first commit, `head` with the latest. The
    // measured operations capture them, and the forked children get them as copies in their
    // memory.
    CommitId root;
    CommitId head;
    const auto built = Clock::now();
    {
        const auto database = CommitDatabase::create(path, "bench");
        database->extendDefinitions(benchDefinitions());
        const auto texts = database->definitions()->attachments().at(0);
        for (uint64_t i = 0; i < commits; ++i) {
            // Building on `head` is what makes the history a line: each commit has the one before
            // as its parent, and the first starts from a default CommitId.
            auto state = CommitMutableState::make(CommitStateBuilder::state(database, head));
            std::string text(bytes, static_cast<char>('a' + i % 26));
            const std::string label = "c" + std::to_string(i);
            // Writes the label over the start of the text, so two commits that share a fill
            // letter, such as 0 and 26, still differ. Both lengths are capped so that the text
            // keeps its size: with `bytes` 2, the label \"c10\" leaves \"c1\".
            text.replace(0, std::min(text.size(), label.size()), label.substr(0, std::min(text.size(), label.size())));
            // Only four keys are in use, so the head holds at most four texts however long the
            // history grows; commit 5 replaces the text that commit 1 set.
            state->set(texts, texts->createKey(instance(i % 4)), ValueString::make(std::move(text)));
            head = database->commitMutations(label, state);
            if (i == 0)
                root = head;
        }
        database->close();
    }
    // Hands the heap freed after writing back to the system. The children are forked from this
    // process and would otherwise start with those pages in their own memory figures.
    malloc_trim(0);
    // With the default 2300 commits of 1 MiB this prints 2300 / 1024 = 2.25 GiB. The time covers
    // building the states as well as committing them.
    std::printf("served history: %llu commits of %llu bytes (%.2f GiB; written in %.1f s)\n",
                static_cast<unsigned long long>(commits), static_cast<unsigned long long>(bytes),
                double(commits * bytes) / double(uint64_t(1) << 30), seconds(built));
    std::printf("| %-32s | %8s | %13s | %13s |\n", "operation", "seconds", "client MiB", "server MiB");
    std::printf("|%s|%s|%s|%s|\n", std::string(34, '-').c_str(), std::string(10, '-').c_str(),
                std::string(15, '-').c_str(), std::string(15, '-').c_str());
    const auto socketPath = (folder / "history.sock").string();
    // The operation in a child process: its time, or -1 when it failed.
    const auto measured = [&](const char* name, bool served, const std::function<void()>& body) {
        // Stays null for the operations on the file. For the others the server is started before
        // the fork below, so the socket already exists when the child connects.
        std::unique_ptr<KorvidBenchBlobs::ServerProcess> server;
        if (served)
            server = std::make_unique<KorvidBenchBlobs::ServerProcess>(path, Socket::createPassiveLocal(socketPath));
        int pipes[2];
        if (::pipe(pipes) != 0)
            throw std::runtime_error("pipe");
        // The body runs in the child alone, so whatever it opens, caches or allocates is gone
        // before the next operation and cannot make that one look faster or larger.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipes[0]);
            // The child begins with the memory it inherited from this process; resetting the peak
            // keeps an earlier high mark out of its figure.
            KorvidBenchBlobs::resetPeak(::getpid());
            const auto start = Clock::now();
            double took = -1;
            try {
                body();
                // Reached only when the body returns, so an exception leaves -1 in `took`, the
                // mark by which the parent knows a failure.
                took = seconds(start);
            } catch (const std::exception& exception) {
                std::fprintf(stderr, "%s: %s\n", name, exception.what());
            }
            const double figures[2] = {took, double(KorvidBenchBlobs::memoryOf(::getpid()).peak)};
            // The two doubles are far below the size up to which a pipe write is atomic, so the
            // parent gets them whole. The child leaves through _exit, which skips the flush of
            // stdio buffers copied by fork; otherwise lines still pending in stdout could be
            // printed twice.
            if (::write(pipes[1], figures, sizeof figures) != sizeof figures)
                ::_exit(2);
            ::_exit(0);
        }
        ::close(pipes[1]);
        double figures[2] = {-1, 0};
        // A child that dies before writing closes its end of the pipe. The read then returns 0,
        // which fits only because this process has closed its own write end, and the operation
        // counts as failed.
        if (::read(pipes[0], figures, sizeof figures) != sizeof figures)
            figures[0] = -1;
        ::close(pipes[0]);
        ::waitpid(child, nullptr, 0);
        // Has to be read before server.reset(), while the server process is still there to be
        // asked.
        const double serverPeak = server ? double(KorvidBenchBlobs::memoryOf(server->pid()).peak) : 0.0;
        server.reset();
        // The next served operation binds a socket at the same path, and binding fails while the
        // old socket file remains.
        std::filesystem::remove(socketPath);
        if (figures[0] < 0)
            std::printf("| %-32s | %8s | %13s | %13s |\n", name, "failed", "", "");
        else
            std::printf("| %-32s | %8.2f | %13.0f | %13s |\n", name, figures[0], figures[1] / 1048576.0,
                        served ? std::to_string(int64_t(serverPeak / 1048576.0)).c_str() : "");
        // Shows each row as soon as it is known, and leaves nothing in the buffer for the next
        // fork to copy.
        std::fflush(stdout);
    };
    const auto stateOf = [&](const std::shared_ptr<CommitDatabase>& database) {
        if (CommitStateBuilder::state(database, head) == nullptr)
            throw std::runtime_error("no state");
    };
    // The databases are opened inside the bodies, so opening or connecting counts towards the time
    // and happens in the child.
    measured("state of the head, file", false, [&] { stateOf(CommitDatabase::open(path, true)); });
    measured("state of the head, served", true, [&] { stateOf(CommitDatabase::connectLocal(socketPath)); });
    measured("isAncestor(root, head), served", true, [&] {
        if (!CommitDatabase::connectLocal(socketPath)->isAncestor(root, head))
            throw std::runtime_error("not an ancestor");
    });
    const auto fetchFrom = [&](const std::shared_ptr<CommitDatabasing>& source) {
        const auto target = folder / "fetched.kcdb";
        // Both fetches use this one file name; removing it makes the second start from an empty
        // file, like the first, instead of finding everything already there.
        std::filesystem::remove(target);
        CommitSynchronizer::make(source, CommitDatabaseSQLite::create(target, "bench"),
                                 CommitSynchronizer::Mode::Fetch, 25000000)
            ->sync(nullptr);
    };
    measured("fetch into an empty file, file", false, [&] { fetchFrom(CommitDatabaseSQLite::open(path, true)); });
    measured("fetch into an empty file, served", true,
             [&] { fetchFrom(CommitDatabaseRemote::connectLocal(socketPath)); });
}

} // namespace

int main(int argc, char** argv) {
    // The count has the first place: names of parts are looked for from argv[2] on.
    const uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
    std::vector<uint64_t> blobSizes;
    bool named = false;
    uint64_t historyCommits = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        // Any argument that does not begin with \"blobs\" turns off the default three parts. So
        // `10000 history` runs the history alone, since part then finds none of its names among
        // the arguments.
        named = named || argument.rfind("blobs", 0) != 0;
        // The number starts after the 8 characters of \"history=\": \"history=500\" gives 500,
        // while \"history\" and \"history=\" fall back to 2300.
        if (argument.rfind("history", 0) == 0)
            historyCommits = argument.size() > 8 ? std::strtoull(argument.c_str() + 8, nullptr, 10) : 2300;
        if (argument == "blobs")
            blobSizes = {uint64_t(1) << 20, uint64_t(64) << 20, uint64_t(256) << 20};
        else if (argument.rfind("blobs=", 0) == 0)
            for (std::size_t at = 6; at < argument.size();) {
                // For \"blobs=1,64\", `at` starts at 6, the comma at 7 ends the first size, and
                // the shift by 20 turns 1 into 1048576 bytes. `at` moves to 8, no further comma is
                // found, so \"64\" runs to the end and the loop stops.
                std::size_t end = argument.find(',', at);
                end = end == std::string::npos ? argument.size() : end;
                blobSizes.push_back(std::strtoull(argument.substr(at, end - at).c_str(), nullptr, 10) << 20);
                at = end + 1;
            }
    }
    // Says whether one of the three default parts runs. With nothing named, all of them do, unless
    // blob sizes were given: `10000 blobs` runs only the blobs, `10000 commits blobs` both.
    auto part = [&](const std::string& name) {
        if (!named)
            return blobSizes.empty();
        for (int i = 2; i < argc; ++i)
            if (name == argv[i])
                return true;
        return false;
    };
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and `folder` may
    // be taken from the string only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "korvid-bench-remote-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path folder = pattern;
    try {
        if (part("commits") || part("documents") || part("service")) {
        std::printf("| %-22s | %7s | %10s | %21s | %21s |\n", "operation", "count", "local us", "UNIX us (x local)",
                    "TCP us (x local)");
        std::printf("|%s|%s|%s|%s|%s|\n", std::string(24, '-').c_str(), std::string(9, '-').c_str(),
                    std::string(12, '-').c_str(), std::string(23, '-').c_str(), std::string(23, '-').c_str());
        }

        if (part("commits")) {
        // Commit databases: a local file, and two served files.
        for (const char* name : {"local.kcdb", "unix.kcdb", "tcp.kcdb"})
            CommitDatabase::create(folder / name, "bench")->close();
        KorvidTest::TestCommitServer unixServer(folder / "unix.kcdb",
                                                Socket::createPassiveLocal((folder / "commit.sock").string()), true);
        // Port \"0\" lets the system pick a free port; the client below asks the server which one
        // it got.
        KorvidTest::TestCommitServer tcpServer(folder / "tcp.kcdb", Socket::createPassiveInet("127.0.0.1", "0"), false);
        std::vector<CommitSide> sides;
        // The order local, UNIX, TCP is the one row expects: the first entry is the base of the
        // factors.
        sides.emplace_back(CommitDatabase::open(folder / "local.kcdb", false));
        sides.emplace_back(CommitDatabase::connectLocal((folder / "commit.sock").string()));
        sides.emplace_back(CommitDatabase::connect("127.0.0.1", tcpServer.port()));
        std::vector<std::function<void(uint64_t)>> commits, commitReads;
        for (auto& side : sides) {
            // The lambdas hold references to elements of `sides`, so nothing may be added to the
            // vector from here on; growth would move the elements.
            commits.push_back([&side](uint64_t i) { side.commit(i); });
            commitReads.push_back([&side](uint64_t i) { side.read(i); });
        }
        // Must come before the reads, which pick from the commits made here.
        row("commitMutations", count, alternate(count, commits));
        row("commitData reads", count, alternate(count, commitReads));
        }
        if (part("documents")) {

        // Flat document databases: local, and served by the repository double.
        const auto local = documentDatabase(folder / "documents.kdb", 100);
        // Both servers share this one database, while the local column reads a file of its own
        // with the same 100 documents.
        const auto served = documentDatabase(folder / "served.kdb", 100);
        KorvidTest::TestRepositoryServer unixRepository(Socket::createPassiveLocal((folder / "documents.sock").string()),
                                                        true, {{"documents", served}});
        KorvidTest::TestRepositoryServer tcpRepository(Socket::createPassiveInet("127.0.0.1", "0"), false,
                                                       {{"documents", served}});
        std::vector<DocumentSide> documents(3);
        documents[0].database = local;
        // The name has to match the one under which the repository server lists the database.
        documents[1].database = DatabaseRemote::connectLocal("documents", (folder / "documents.sock").string());
        documents[2].database = DatabaseRemote::connect("documents", "127.0.0.1", tcpRepository.server().port());
        std::vector<std::function<void(uint64_t)>> reads;
        for (auto& side : documents) {
            side.texts = side.database->definitions()->attachments().at(0);
            reads.push_back([&side](uint64_t i) { side.read(i); });
        }
        row("document reads (get)", count, alternate(count, reads));
        }
        if (part("service")) {

        // A service call next to a raw ping-pong of its bytes.
        const UUId poolId = UUId::parse("6b6f7276-6964-0000-0000-0000000000c2");
        auto add = ServiceRemoteFunctionPoolFunction::make(
            FunctionPrototype::make("add", {{"a", TypeInt64::instance()}, {"b", TypeInt64::instance()}},
                                    TypeInt64::instance()),
            "");
        KorvidTest::TestServiceHost host(Socket::createPassiveLocal((folder / "service.sock").string()), true,
                                         benchDefinitions(), {ServiceRemoteFunctionPool::make(poolId, "maths", {add}, "")},
                                         {});
        host.onFunction("add", [&host](const KorvidTest::TestServiceHost::Arguments& arguments) {
            return std::shared_ptr<RPCPacket>(RPCPacketReturnValue::make(ValueEncoder::encode(
                ValueInt64::make(ValueInt64::cast(arguments[0])->value() + ValueInt64::cast(arguments[1])->value()),
                StreamTokenBinaryCodec::instance())));
        });
        auto service = ServiceRemote::connectLocal((folder / "service.sock").string(), Definitions::make());
        // 20 and 22 make the service answer 42, the value encoded in `reply` below, so the raw
        // side uses the size of this very answer.
        const std::vector<std::shared_ptr<Value>> arguments{ValueInt64::make(20), ValueInt64::make(22)};

        // The call's two messages, for the raw ping-pong of the same bytes.
        const auto codec = StreamTokenBinaryCodec::instance();
        // The arguments are wrapped as `any` values in a vector and encoded with the same codec,
        // because the length of the encoded call decides how large the raw request frame is.
        auto list = ValueVector::make(TypeVector::vectorOfAny(), false, codec);
        for (const auto& argument : arguments)
            list->append(ValueAny::make(argument));
        const Blob request = encodePacketMessage(codec->createEncoder(), codec,
                                                 *RPCPacketCallFunction::make(poolId, "add", ValueEncoder::encode(list, codec)));
        const Blob reply = encodePacketMessage(
            codec->createEncoder(), codec, *RPCPacketReturnValue::make(ValueEncoder::encode(ValueInt64::make(42), codec)));
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
            throw std::runtime_error("socketpair failed");
        // Frames of the same sizes: the 8-byte prefix and the payload.
        const Blob requestFrame(request.size() + 8, 0);
        // Only the lengths matter to the ping-pong, so the frames are filled with zeros: a reply
        // message of 30 bytes gives a frame of 38.
        const Blob replyFrame(reply.size() + 8, 0);
        // Waits for a full request frame before it answers, so the raw side, like a call, has one
        // exchange under way at a time. The loop ends when recvAll reports failure, which the
        // shutdown after the measurement brings about.
        std::thread echo([&] {
            Blob buffer(requestFrame.size());
            while (recvAll(pair[1], buffer.data(), buffer.size()))
                sendAll(pair[1], replyFrame.data(), replyFrame.size());
        });
        Blob replyBuffer(replyFrame.size());
        // Two columns, service first and raw second, so row, which reads three sums, does not fit
        // and the table is printed by hand below.
        const auto sums = alternate(count, {
                                               [&](uint64_t) { service->call(poolId, "add", arguments); },
                                               [&](uint64_t) {
                                                   sendAll(pair[0], requestFrame.data(), requestFrame.size());
                                                   recvAll(pair[0], replyBuffer.data(), replyBuffer.size());
                                               },
                                           });
        ::shutdown(pair[0], SHUT_RDWR);
        // The join comes between shutdown and close: shutdown wakes the thread from its receive,
        // and the descriptors stay open until it has stopped using them.
        echo.join();
        ::close(pair[0]);
        ::close(pair[1]);
        std::printf("\n| %-22s | %7s | %14s | %14s | %8s |\n", "UNIX socket", "count", "service us", "raw us", "ratio");
        std::printf("| %-22s | %7llu | %14.2f | %14.2f | %7.2fx |\n", "call add(20, 22)",
                    static_cast<unsigned long long>(count), sums[0] * 1e6 / double(count),
                    sums[1] * 1e6 / double(count), sums[0] / sums[1]);
        }
        // Last: its servers are forked, and no thread of the parts above is left.
        if (historyCommits > 0)
            servedHistory(folder, historyCommits, uint64_t(1) << 20);
        if (!blobSizes.empty())
            KorvidBenchBlobs::run(folder, blobSizes);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "%s\n", exception.what());
        // The objects made inside the try block are already destroyed when the handler runs, so
        // the servers and databases of the parts no longer use the folder when it is deleted.
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
