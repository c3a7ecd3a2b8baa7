// A commit server's client thread: its stack, its answer when there is no
// thread or no room for its thread-local data, and the data of modules
// loaded with dlopen as the thread first sees it. What glibc would allocate
// at the thread's first use of the server's own modules (the one holding
// korvid's code and those it needs) is held before the thread runs; any
// other module's is left to glibc, as on any thread. The tests reach a
// korvid of the first kind through a plugin that links korvid.
#include "Korvid_ClientThread.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseServer.h"
#include "Korvid_Socket.h"

#include "Korvid_TestPaths.h"
#include "Korvid_TestTempFolder.h"
#include "remote/support/Korvid_TestCommitServer.h"
#include "remote/support/Korvid_TestResident.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;

// A module loaded for the test, and gone with it.
class LoadedModule {
public:
    explicit LoadedModule(const char* path) : _handle(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (_handle == nullptr)
            _refusal = ::dlerror();
    }
    ~LoadedModule() {
        if (_handle != nullptr)
            ::dlclose(_handle);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return _handle != nullptr; }
    // Why it was not loaded.
    const std::string& refusal() const { return _refusal; }
    template <class T>
    T* call(const char* name) const {
        auto function = reinterpret_cast<T* (*)()>(::dlsym(_handle, name));
        return function == nullptr ? nullptr : function();
    }
    template <class Function>
    Function* function(const char* name) const {
        return reinterpret_cast<Function*>(::dlsym(_handle, name));
    }
    // Whether the calling thread holds the thread-local data of the module
    // that defines `symbol`.
    bool held(const char* symbol) const {
        struct Search {
            const void* symbol;
            bool held = false;
        } search{::dlsym(_handle, symbol)};
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto& found = *static_cast<Search*>(data);
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const auto& header = info->dlpi_phdr[i];
                    const auto start = info->dlpi_addr + header.p_vaddr;
                    const auto at = reinterpret_cast<ElfW(Addr)>(found.symbol);
                    if (header.p_type == PT_LOAD && at >= start && at < start + header.p_memsz)
                        found.held = info->dlpi_tls_data != nullptr;
                }
                return 0;
            },
            &search);
        return search.held;
    }

private:
    void* _handle;
    std::string _refusal;
};

// A client thread of the suite's korvid, whose own modules are all loaded
// with the program (so none is left to take), or, given a plugin, of the
// plugin's korvid, whose own modules are the plugin and the libraries of
// thread-local data it needs.
class SomeClientThread {
public:
    explicit SomeClientThread(const LoadedModule* plugin = nullptr) : _plugin(plugin) {}
    ~SomeClientThread() { join(); }
    SomeClientThread(const SomeClientThread&) = delete;
    SomeClientThread& operator=(const SomeClientThread&) = delete;

    std::string start(std::function<void()> run, uint64_t stackBytes = CommitDatabaseServer::clientStackBytes) {
        if (_plugin == nullptr)
            return _thread.start(stackBytes, std::move(run));
        _run = std::move(run);
        char answer[256] = "";
        using Start = void*(uint64_t, void (*)(void*), void*, char*, size_t);
        _handle = _plugin->function<Start>("korvidClientThreadStart")(
            stackBytes, [](void* run) { (*static_cast<std::function<void()>*>(run))(); }, &_run, answer,
            sizeof answer);
        return answer;
    }
    void join() {
        if (_plugin == nullptr)
            _thread.join();
        else if (_handle != nullptr)
            _plugin->function<void(void*)>("korvidClientThreadJoin")(std::exchange(_handle, nullptr));
    }

private:
    const LoadedModule* _plugin;
    ClientThread _thread;
    std::function<void()> _run;
    void* _handle = nullptr;
};

bool eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__aarch64__))
constexpr bool taking = true;
#else
constexpr bool taking = false;
#endif

// Each thread starts from the module's image, whatever an earlier thread
// made of its own copy; a plugin's client thread holds it first, since the
// plugin needs the module, and the suite's leaves it to glibc.
TEST(ClientThread, ADlopenedModulesThreadLocalDataIsTheThreadsOwnFromItsImage) {
    LoadedModule plugin(KorvidTest::clientThreadsPlugin());
    ASSERT_TRUE(plugin.loaded()) << plugin.refusal();
    LoadedModule module(KorvidTest::threadLocalsModule());
    ASSERT_TRUE(module.loaded()) << module.refusal();
    struct Case {
        const char* name;
        const LoadedModule* plugin;
        bool heldFirst;
    };
    for (const Case& each : {Case{"the suite's client thread", nullptr, false},
                             Case{"the plugin's client thread", &plugin, taking}}) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(each.name) + ", round " + std::to_string(round));
            struct Seen {
                bool heldFirst = false;
                int32_t value = 0;
                uintptr_t alignedAt = 0;
                std::vector<unsigned char> aligned;
                bool zeros = false;
            };
            auto seen = std::make_shared<Seen>();
            SomeClientThread thread(each.plugin);
            ASSERT_EQ(thread.start([&module, seen] {
                seen->heldFirst = module.held("korvidTlsValueAt");
                int32_t* value = module.call<int32_t>("korvidTlsValueAt");
                unsigned char* aligned = module.call<unsigned char>("korvidTlsAlignedAt");
                unsigned char* zeros = module.call<unsigned char>("korvidTlsZerosAt");
                seen->value = *value;
                seen->alignedAt = reinterpret_cast<uintptr_t>(aligned);
                seen->aligned.assign(aligned, aligned + 4);
                const std::vector<unsigned char> none(size_t(1) << 20);
                seen->zeros = std::memcmp(zeros, none.data(), none.size()) == 0;
                // The next thread sees none of this.
                *value = 7;
                aligned[0] = 9;
                zeros[12345] = 1;
            }),
                      "");
            thread.join();
            EXPECT_EQ(seen->heldFirst, each.heldFirst);
            EXPECT_EQ(seen->value, 42);
            EXPECT_EQ(seen->alignedAt % 256, 0u);
            EXPECT_EQ(seen->aligned, (std::vector<unsigned char>{1, 2, 3, 4}));
            EXPECT_TRUE(seen->zeros);
        }
    }
    // This thread's own copy is untouched too.
    EXPECT_EQ(*module.call<int32_t>("korvidTlsValueAt"), 42);
}

// What the thread held is dropped before it says it is done: a server joins
// it then and frees what it shares with it.
TEST(ClientThread, DoneOnceWhatItRanWithIsDropped) {
    auto token = std::make_shared<int>(1);
    std::atomic<bool> release{false};
    ClientThread thread;
    ASSERT_EQ(thread.start(CommitDatabaseServer::clientStackBytes,
                           [token, &release] {
                               while (!release.load())
                                   std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           }),
              "");
    EXPECT_FALSE(thread.done());
    EXPECT_EQ(token.use_count(), 2);
    release.store(true);
    ASSERT_TRUE(eventually([&] { return thread.done(); }));
    EXPECT_EQ(token.use_count(), 1);
    thread.join();
    thread.join();
    thread.detach();
}

// A thread that cannot be had is told, its run dropped unrun on the calling
// thread; the process goes on. Data no address space holds ends the start of
// a thread whose server's own code needs it, and of no other.
TEST(ClientThread, NoThreadOrNoRoomForItsThreadLocalDataIsTheAnswerAndRunsNothing) {
#if defined(__SANITIZE_ADDRESS__)
    const bool room = false; // the sanitizer ends the process on a malloc no address space holds
#else
    const bool room = true;
#endif
    LoadedModule plugin(KorvidTest::unmappableClientThreadsPlugin());
    ASSERT_TRUE(plugin.loaded()) << plugin.refusal();
    struct Case {
        const char* name;
        const LoadedModule* plugin;
        uint64_t stackBytes;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"a stack no address space holds", nullptr, uint64_t(1) << 62,
         "no thread for it (Resource temporarily unavailable)"},
        {"thread-local data no address space holds, of another module", nullptr,
         CommitDatabaseServer::clientStackBytes, ""},
        {"thread-local data no address space holds, of the server's own", &plugin,
         CommitDatabaseServer::clientStackBytes, taking ? "no memory for its thread's thread-local data" : ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.plugin != nullptr && !room)
            continue;
        auto token = std::make_shared<int>(1);
        std::atomic<bool> ran{false};
        SomeClientThread thread(each.plugin);
        EXPECT_EQ(thread.start([token, &ran] { ran.store(true); }, each.stackBytes), each.answer);
        thread.join();
        EXPECT_EQ(ran.load(), each.answer.empty());
        if (each.plugin == nullptr) {
            EXPECT_EQ(token.use_count(), 1);
        }
    }
}

// A module loaded after a thread began that reaches an earlier module's
// thread-local value by the initial-exec model has glibc move that value to
// the static block, unless a thread has allocated it already: then glibc
// refuses the load. On a client thread as on a plain one, the earlier
// module's code and the later one's read one copy, or the later one is
// refused: of the server's own modules, glibc has allocated the data once
// before their first client thread ran.
TEST(ClientThread, AValueALaterModuleReachesByInitialExecIsOneCopyOnTheThread) {
    LoadedModule plugin(KorvidTest::clientThreadsPlugin());
    ASSERT_TRUE(plugin.loaded()) << plugin.refusal();
    struct Reads {
        const LoadedModule* first = nullptr;
        const char* at = nullptr;
        int32_t (*fromSecond)() = nullptr;
        std::atomic<bool> go{false};
        int32_t read = 0;
        int32_t readFromSecond = 0;
    };
    struct Case {
        const char* name;
        bool plain;
        const LoadedModule* plugin;
        const char* first;
        const char* at;
        const char* second;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a plain thread", true, nullptr, KorvidTest::sharedThreadLocalsModule(), "korvidTlsSharedAt",
         KorvidTest::initialExecModule(), false},
        {"a client thread, the module another's", false, nullptr, KorvidTest::sharedThreadLocalsModule(),
         "korvidTlsSharedAt", KorvidTest::initialExecModule(), false},
        {"a client thread, the module one the server's own code needs", false, &plugin,
         KorvidTest::neededThreadLocalsModule(), "korvidTlsSharedAt", KorvidTest::ownInitialExecModule(), taking},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LoadedModule first(each.first);
        ASSERT_TRUE(first.loaded()) << first.refusal();
        Reads reads;
        reads.first = &first;
        reads.at = each.at;
        // The thread begins before the later module is loaded, and touches
        // the value only once that load is done.
        const auto readOnce = [&reads] {
            if (!eventually([&] { return reads.go.load(); }) || reads.fromSecond == nullptr)
                return;
            int32_t* value = reads.first->call<int32_t>(reads.at);
            *value = 7;
            reads.read = *value;
            reads.readFromSecond = reads.fromSecond();
        };
        SomeClientThread client(each.plugin);
        std::thread plain;
        if (each.plain)
            plain = std::thread(readOnce);
        else
            ASSERT_EQ(client.start(readOnce), "");
        LoadedModule second(each.second);
        if (second.loaded())
            reads.fromSecond = second.function<int32_t()>("korvidTlsReadInitialExec");
        reads.go.store(true);
        if (each.plain)
            plain.join();
        client.join();
        if (each.refused) {
            EXPECT_FALSE(second.loaded());
            EXPECT_NE(second.refusal().find("cannot allocate memory in static TLS block"), std::string::npos)
                << second.refusal();
        } else {
            ASSERT_TRUE(second.loaded()) << second.refusal();
            EXPECT_EQ(reads.read, 7);
            EXPECT_EQ(reads.readFromSecond, 7);
        }
    }
}

// 32 MiB of thread-local data in a module of the program that no client
// thread touches cost an idle client nothing.
TEST(ClientThread, IdleClientsBesideAModuleWithLargeThreadLocalDataHoldNoneOfIt) {
    KorvidTest::TempFolder folder;
    const auto path = folder.path() / "served.kcdb";
    CommitDatabase::create(path, "served")->close();
    const int clients = 8;
    // What 8 idle clients add to the process's resident memory, once each is
    // served and waits for its first request.
    const auto idleCost = [&](const std::string& socketPath) {
        KorvidTest::TestCommitServer server(path, Socket::createPassiveLocal(socketPath), true);
        const auto started = [&] {
            int count = 0;
            for (const auto& line : server.logger()->messages())
                count += line.size() >= 12 && line.compare(line.size() - 12, 12, "Loop Started") == 0;
            return count;
        };
        // A first client, so that what the process keeps anyway is counted in the start.
        Socket::connectLocal(socketPath)->close();
        EXPECT_TRUE(eventually([&] { return started() == 1; }));
        KorvidTest::returnFreedMemory();
        const uint64_t before = KorvidTest::residentBytes();
        std::vector<std::shared_ptr<Socket>> peers;
        for (int i = 0; i < clients; ++i)
            peers.push_back(Socket::connectLocal(socketPath));
        EXPECT_TRUE(eventually([&] { return started() == clients + 1; }));
        const int64_t cost = int64_t(KorvidTest::residentBytes()) - int64_t(before);
        for (auto& peer : peers)
            peer->close();
        server.stop();
        // Clients cost no less than nothing: memory the process still gave
        // back while they started says nothing of theirs.
        return std::max<int64_t>(cost, 0);
    };
    const int64_t alone = idleCost(folder.file("alone.sock"));
    LoadedModule large(KorvidTest::largeThreadLocalsModule());
    ASSERT_TRUE(large.loaded()) << large.refusal();
    const int64_t beside = idleCost(folder.file("beside.sock"));
    EXPECT_LT(beside - alone, int64_t(clients) << 20) << "alone " << alone << " bytes, beside the module " << beside;
}

} // namespace KORVID_UNITY_ID
