// A commit server's client threads, made with pthread (std::thread cannot
// size a stack), each holding its thread-local data before it runs: glibc
// allocates a dlopen'ed module's data at a thread's first use of it and ends
// the process when it has no room then.
#include "Korvid_ClientThread.h"

#include "Korvid_GeneralErrors.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <pthread.h>

// Where the take is built: glibc, on the machines whose thread control block
// is known here. Elsewhere it is not needed or not possible: musl allocates a
// module's data for every thread when it is loaded and for a new thread when
// it starts, so nothing is left for a first use; a C library that allocates
// it at first use but keeps its table to itself (or glibc on another
// machine) gets a thread started without a take.
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__aarch64__))
#define KORVID_CLIENT_THREAD_TAKE 1
#include <elf.h>
#include <link.h>
#else
#define KORVID_CLIENT_THREAD_TAKE 0
#endif

namespace Korvid {

namespace {

#if KORVID_CLIENT_THREAD_TAKE
// glibc keeps for each thread a table of the modules' thread-local blocks:
// the entry before the first holds the table's length, the first its
// generation, entry i the block of module i (where it starts, and what glibc
// frees when the thread's memory goes), or -1 while none is allocated. glibc
// fills the entry of a dlopen'ed module at the thread's first use of its
// data, with malloc, and ends the process when that fails. No room can be
// held for that malloc: whatever is freed for it may go to another thread,
// or back to the system, before it runs (an arena-less thread's small blocks
// are pages of their own). So the thread fills those entries itself, before
// it runs anything, with blocks it allocated and set up as glibc would; a
// block it has no room for ends the take. Blocks of any size are taken so.
// One thing glibc's own allocation does that this does not: it keeps the
// module's data out of the static block for good. A module loaded later
// that has glibc move it there (for its initial-exec or descriptor access)
// would reach, on this thread, a copy other than the one the rest of the
// thread's code uses.
union TableEntry {
    size_t counter;
    struct {
        void* start;
        void* toFree;
    } block;
};
static_assert(sizeof(TableEntry) == 2 * sizeof(void*));

void* const unallocated = reinterpret_cast<void*>(~uintptr_t(0));

TableEntry* threadTable() {
#if defined(__x86_64__)
    // The thread pointer addresses the control block: itself, then the table.
    return static_cast<TableEntry* const*>(__builtin_thread_pointer())[1];
#else
    // The control block the thread pointer addresses begins with the table.
    return static_cast<TableEntry* const*>(__builtin_thread_pointer())[0];
#endif
}

struct Table {
    TableEntry* entries;
    size_t length;
    size_t checked = 0;
    bool known = true;
    bool noRoom = false;
};

// Each module whose data the thread already holds (libc's, at least) has it
// at its entry: the table is laid out as described.
int checkEntry(dl_phdr_info* info, size_t, void* data) {
    auto& table = *static_cast<Table*>(data);
    const size_t module = info->dlpi_tls_modid;
    if (module == 0 || info->dlpi_tls_data == nullptr)
        return 0;
    if (module > table.length || table.entries[module].block.start != info->dlpi_tls_data) {
        table.known = false;
        return 1;
    }
    ++table.checked;
    return 0;
}

// The block of a module whose entry is unallocated: its initial image, then
// zeros, aligned as the module asks, as glibc's own allocation does. Called
// under the loader's lock, so the module stays while its image is copied.
int fillEntry(dl_phdr_info* info, size_t, void* data) {
    auto& table = *static_cast<Table*>(data);
    const size_t module = info->dlpi_tls_modid;
    if (module == 0 || info->dlpi_tls_data != nullptr || module > table.length)
        return 0;
    TableEntry& entry = table.entries[module];
    if (entry.block.start != unallocated || entry.block.toFree != nullptr)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_TLS || header.p_memsz == 0)
            continue;
        const size_t size = header.p_memsz;
        const size_t image = header.p_filesz < size ? header.p_filesz : size;
        const size_t align = header.p_align > 1 ? header.p_align : 1;
        const bool mallocAligned = align <= alignof(std::max_align_t) && (align & (align - 1)) == 0;
        const size_t extra = mallocAligned ? 0 : align;
        void* room = size <= SIZE_MAX - extra ? std::malloc(size + extra) : nullptr;
        if (room == nullptr) {
            table.noRoom = true;
            return 1;
        }
        auto* block = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(room) + align - 1) / align * align);
        std::memcpy(block, reinterpret_cast<const void*>(info->dlpi_addr + header.p_vaddr), image);
        std::memset(block + image, 0, size - image);
        entry.block.toFree = room;
        entry.block.start = block;
        return 0;
    }
    return 0;
}

// False when there was no room for a block; the blocks taken before it are
// glibc's, freed with the thread. A table not laid out as described is left
// alone, and so is a module loaded since the thread began (beyond the
// table's length, or not yet known to it): glibc allocates those as it would.
bool holdThreadLocals() {
    Table table{threadTable(), 0};
    table.length = table.entries[-1].counter;
    ::dl_iterate_phdr(checkEntry, &table);
    if (!table.known || table.checked == 0)
        return true;
    ::dl_iterate_phdr(fillEntry, &table);
    return !table.noRoom;
}
#else
bool holdThreadLocals() { return true; }
#endif

// What the starting thread hands the new one, and the new one's answer.
struct Start {
    enum Verdict : int { Pending = 0, Running = 1, NoRoom = 2 };

    std::function<void()> run;
    std::shared_ptr<std::atomic<bool>> done;
    std::atomic<int> verdict{Pending};
};

// Holds its own share of the start: the starting thread drops its share
// once told, and on a refusal only after joining this one.
void* threadStart(void* argument) {
    const std::shared_ptr<Start> start = std::move(*static_cast<std::shared_ptr<Start>*>(argument));
    delete static_cast<std::shared_ptr<Start>*>(argument);
    // Until the data is held, nothing here may use any: not even an exception.
    if (!holdThreadLocals()) {
        start->verdict.store(Start::NoRoom);
        start->verdict.notify_one();
        return nullptr;
    }
    std::function<void()> run = std::move(start->run);
    const std::shared_ptr<std::atomic<bool>> done = start->done;
    start->verdict.store(Start::Running);
    start->verdict.notify_one();
    run();
    run = nullptr;
    done->store(true);
    return nullptr;
}

} // namespace

struct ClientThread::Native {
    pthread_t thread{};
    bool joinable = false;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

ClientThread::ClientThread() = default;

ClientThread::~ClientThread() { detach(); }

ClientThread::ClientThread(ClientThread&& other) noexcept = default;

ClientThread& ClientThread::operator=(ClientThread&& other) noexcept {
    if (this != &other) {
        detach();
        _native = std::move(other._native);
    }
    return *this;
}

std::string ClientThread::start(uint64_t stackBytes, std::function<void()> run) {
    auto native = std::make_unique<Native>();
    auto start = std::make_shared<Start>();
    start->run = std::move(run);
    start->done = native->done;
    auto handed = std::make_unique<std::shared_ptr<Start>>(start);
    pthread_attr_t attributes;
    int result = ::pthread_attr_init(&attributes);
    if (result == 0) {
        result = ::pthread_attr_setstacksize(&attributes, static_cast<size_t>(stackBytes));
        if (result == 0)
            result = ::pthread_create(&native->thread, &attributes, threadStart, handed.get());
        ::pthread_attr_destroy(&attributes);
    }
    if (result != 0)
        return "no thread for it (" + GeneralErrors::errorText(result) + ")";
    handed.release();
    int verdict = Start::Pending;
    while ((verdict = start->verdict.load()) == Start::Pending)
        start->verdict.wait(Start::Pending);
    if (verdict != Start::Running) {
        ::pthread_join(native->thread, nullptr);
        return "no memory for its thread's thread-local data";
    }
    native->joinable = true;
    _native = std::move(native);
    return "";
}

bool ClientThread::done() const { return _native != nullptr && _native->done->load(); }

void ClientThread::join() {
    if (_native != nullptr && _native->joinable)
        ::pthread_join(_native->thread, nullptr);
    if (_native != nullptr)
        _native->joinable = false;
}

void ClientThread::detach() {
    if (_native != nullptr && _native->joinable)
        ::pthread_detach(_native->thread);
    if (_native != nullptr)
        _native->joinable = false;
}

} // namespace Korvid
