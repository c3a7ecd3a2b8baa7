// A commit server's client thread: its stack, its answer when there is no
// thread or no room for its thread-local data, and the data of a module
// loaded with dlopen as the thread first sees it (what glibc would allocate
// at the thread's first use of it is held before the thread runs).
#include "Korvid_ClientThread.h"
#include "Korvid_CommitDatabaseServer.h"

#include "Korvid_TestPaths.h"

#include <gtest/gtest.h>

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
    explicit LoadedModule(const char* path) : _handle(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedModule() {
        if (_handle != nullptr)
            ::dlclose(_handle);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return _handle != nullptr; }
    template <class T>
    T* call(const char* name) const {
        auto function = reinterpret_cast<T* (*)()>(::dlsym(_handle, name));
        return function == nullptr ? nullptr : function();
    }
    // Whether the calling thread holds the module's thread-local data.
    bool held() const {
        struct Search {
            const void* symbol;
            bool held = false;
        } search{::dlsym(_handle, "korvidTlsValueAt")};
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
};

bool eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Each thread starts from the module's image, whatever an earlier thread
// made of its own copy.
TEST(ClientThread, ADlopenedModulesThreadLocalDataIsTheThreadsOwnFromItsImage) {
    LoadedModule module(KorvidTest::threadLocalsModule());
    ASSERT_TRUE(module.loaded()) << ::dlerror();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        struct Seen {
            bool heldFirst = false;
            int32_t value = 0;
            uintptr_t alignedAt = 0;
            std::vector<unsigned char> aligned;
            bool zeros = false;
        };
        auto seen = std::make_shared<Seen>();
        ClientThread thread;
        ASSERT_EQ(thread.start(CommitDatabaseServer::clientStackBytes, [&module, seen] {
            seen->heldFirst = module.held();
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
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__aarch64__))
        EXPECT_TRUE(seen->heldFirst);
#endif
        EXPECT_EQ(seen->value, 42);
        EXPECT_EQ(seen->alignedAt % 256, 0u);
        EXPECT_EQ(seen->aligned, (std::vector<unsigned char>{1, 2, 3, 4}));
        EXPECT_TRUE(seen->zeros);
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
// thread; the process goes on.
TEST(ClientThread, NoThreadOrNoRoomForItsThreadLocalDataIsTheAnswerAndRunsNothing) {
#if defined(__SANITIZE_ADDRESS__)
    const bool room = false; // the sanitizer ends the process on a malloc no address space holds
#else
    const bool room = true;
#endif
    LoadedModule unmappable(KorvidTest::unmappableThreadLocalsModule());
    ASSERT_TRUE(unmappable.loaded()) << ::dlerror();
    struct Case {
        const char* name;
        uint64_t stackBytes;
        bool loaded;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"a stack no address space holds", uint64_t(1) << 62, false,
         "no thread for it (Resource temporarily unavailable)"},
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__aarch64__))
        {"thread-local data no address space holds", CommitDatabaseServer::clientStackBytes, true,
         "no memory for its thread's thread-local data"},
#endif
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.loaded && !room)
            continue;
        auto token = std::make_shared<int>(1);
        std::atomic<bool> ran{false};
        ClientThread thread;
        EXPECT_EQ(thread.start(each.stackBytes, [token, &ran] { ran.store(true); }), each.answer);
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_FALSE(ran.load());
        EXPECT_FALSE(thread.done());
        thread.join();
    }
}

} // namespace KORVID_UNITY_ID
