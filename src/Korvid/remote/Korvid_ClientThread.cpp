// A commit server's client threads, made with pthread (std::thread cannot
// size a stack), each holding the thread-local data of the server's own code
// before it runs: glibc allocates a dlopen'ed module's data at a thread's
// first use of it and ends the process when it has no room then.
#include "Korvid_ClientThread.h"

#include "Korvid_GeneralErrors.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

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

// The loader's own entry to a module's thread-local block (the TLS ABI's,
// which compiled code calls): it allocates the calling thread's block on its
// first call for the module, as that thread's first use of the data would.
struct KorvidTlsIndex {
    unsigned long module;
    unsigned long offset;
};
extern "C" void* __tls_get_addr(KorvidTlsIndex* index);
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
// block it has no room for ends the take.
//
// It fills them only for the server's own code: the module holding it and
// the modules that one needs, which is all a client thread uses. Another
// module's data (a plugin of the program, a module loaded by ctypes) is left
// to glibc, which allocates it at that thread's first use, as on any thread:
// taking it too would make every client pay for data it never touches. And
// before the first client thread of the server's own modules runs, glibc has
// allocated each one's data once, on the thread that starts it (see
// settleOwnModules): glibc's own allocation keeps a module's data out of the
// static block for good, so that a module loaded later that would have glibc
// move that data there (for its initial-exec access) is refused, as it is in
// a program whose threads glibc served alone. Were it not so, glibc would
// move the data, and this thread's code would go on reading the block taken
// here while the later module read the static one.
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

// Room for a module's block, as glibc's own allocation asks for it: malloc's
// own alignment when that is enough, else as much again to align it within.
void* blockRoom(const ElfW(Phdr)& tls) {
    const size_t align = tls.p_align > 1 ? tls.p_align : 1;
    const bool mallocAligned = align <= alignof(std::max_align_t) && (align & (align - 1)) == 0;
    const size_t extra = mallocAligned ? 0 : align;
    return tls.p_memsz <= SIZE_MAX - extra ? std::malloc(tls.p_memsz + extra) : nullptr;
}

const ElfW(Phdr)* tlsHeader(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i)
        if (info.dlpi_phdr[i].p_type == PT_TLS && info.dlpi_phdr[i].p_memsz != 0)
            return &info.dlpi_phdr[i];
    return nullptr;
}

// Whether `address` lies in one of the module's loaded segments.
bool inModule(const dl_phdr_info& info, ElfW(Addr) address) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info.dlpi_phdr[i];
        const ElfW(Addr) start = info.dlpi_addr + header.p_vaddr;
        if (header.p_type == PT_LOAD && address >= start && address - start < header.p_memsz)
            return true;
    }
    return false;
}

// A loaded module as the search for the server's own ones sees it.
struct Module {
    size_t id = 0; // of its thread-local data; 0 when it has none
    std::string file; // the last part of its path
    std::string soname;
    std::vector<std::string> needed;
    bool ownCode = false;
};

// The module's name and the names it needs, from its dynamic section. The
// loader relocates the section's addresses in place where it can write it:
// the string table is where the address, taken either way, lies in the module.
void readDynamic(const dl_phdr_info& info, Module& module) {
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info.dlpi_phnum; ++i)
        if (info.dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    if (dynamic == nullptr)
        return;
    ElfW(Addr) table = 0;
    size_t tableSize = 0;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_STRTAB)
            table = entry->d_un.d_ptr;
        else if (entry->d_tag == DT_STRSZ)
            tableSize = entry->d_un.d_val;
    }
    if (table == 0 || tableSize == 0)
        return;
    if (!inModule(info, table))
        table += info.dlpi_addr;
    if (!inModule(info, table))
        return;
    const char* strings = reinterpret_cast<const char*>(table);
    const auto name = [&](ElfW(Xword) offset) {
        return offset < tableSize ? std::string(strings + offset, ::strnlen(strings + offset, tableSize - offset))
                                  : std::string();
    };
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_NEEDED)
            module.needed.push_back(name(entry->d_un.d_val));
        else if (entry->d_tag == DT_SONAME)
            module.soname = name(entry->d_un.d_val);
    }
}

struct Survey {
    ElfW(Addr) code;
    std::vector<Module> modules;
    bool noRoom = false;
};

// Called under the loader's lock, which an exception must not cross.
int surveyModule(dl_phdr_info* info, size_t, void* data) {
    auto& survey = *static_cast<Survey*>(data);
    try {
        Module module;
        if (tlsHeader(*info) != nullptr)
            module.id = info->dlpi_tls_modid;
        const char* path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        const char* slash = std::strrchr(path, '/');
        module.file = slash != nullptr ? slash + 1 : path;
        module.ownCode = inModule(*info, survey.code);
        readDynamic(*info, module);
        survey.modules.push_back(std::move(module));
        return 0;
    } catch (const std::bad_alloc&) {
        survey.noRoom = true;
        return 1;
    }
}

// The thread-local module ids of the module holding this code and of those
// it needs, directly or through another, each found by the name it is
// needed by (its soname, or its file's name).
std::vector<size_t> ownModuleIds() {
    Survey survey{reinterpret_cast<ElfW(Addr)>(&ownModuleIds), {}};
    ::dl_iterate_phdr(surveyModule, &survey);
    if (survey.noRoom)
        throw std::bad_alloc();
    std::vector<bool> own(survey.modules.size());
    std::vector<size_t> reached;
    for (size_t i = 0; i < survey.modules.size(); ++i)
        if (survey.modules[i].ownCode) {
            own[i] = true;
            reached.push_back(i);
        }
    for (size_t next = 0; next < reached.size(); ++next)
        for (const std::string& name : survey.modules[reached[next]].needed)
            for (size_t i = 0; i < survey.modules.size(); ++i) {
                const Module& module = survey.modules[i];
                if (!own[i] && !name.empty() && (name == module.soname || name == module.file)) {
                    own[i] = true;
                    reached.push_back(i);
                }
            }
    std::vector<size_t> ids;
    for (size_t i : reached)
        if (survey.modules[i].id != 0)
            ids.push_back(survey.modules[i].id);
    return ids;
}

// The server's own modules with thread-local data, found at the first start
// (they are loaded with this code and stay while it does), and whether glibc
// has allocated each one's data once yet. Never destroyed: a thread left
// running at exit may still start.
struct OwnModules {
    std::mutex mutex;
    bool found = false;
    std::vector<size_t> ids;
    std::vector<bool> settled;
};

OwnModules& ownModules() {
    static OwnModules& modules = *new OwnModules;
    return modules;
}

// An own module not settled yet, as the calling thread sees it.
struct Unsettled {
    size_t index;
    ElfW(Phdr) tls;
    bool held;
};

struct Settling {
    const OwnModules& own;
    std::vector<Unsettled>& found;
};

int findUnsettled(dl_phdr_info* info, size_t, void* data) {
    auto& settling = *static_cast<Settling*>(data);
    const ElfW(Phdr)* tls = tlsHeader(*info);
    if (tls == nullptr)
        return 0;
    for (size_t i = 0; i < settling.own.ids.size(); ++i)
        if (settling.own.ids[i] == info->dlpi_tls_modid && !settling.own.settled[i] &&
            settling.found.size() < settling.found.capacity())
            settling.found.push_back({i, *tls, info->dlpi_tls_data != nullptr});
    return 0;
}

// Whether glibc has allocated the data of every own module once; false when
// one finds no room on the calling thread, which a later start tries again.
// A module the calling thread holds is settled: glibc allocated its data, or
// it lies in the static block, where nothing moves it. glibc ends the
// process when its allocation finds no room, so it is asked for only once a
// block of the same size was had and given back: the calling thread's next
// allocation of that size takes it again (at least where it is small enough
// for the thread's own cache, as those of the server's modules are).
bool settleOwnModules() {
    OwnModules& own = ownModules();
    const std::lock_guard<std::mutex> lock(own.mutex);
    if (!own.found) {
        own.ids = ownModuleIds();
        own.settled.assign(own.ids.size(), false);
        own.found = true;
    }
    if (std::find(own.settled.begin(), own.settled.end(), false) == own.settled.end())
        return true;
    std::vector<Unsettled> found;
    found.reserve(own.ids.size());
    Settling settling{own, found};
    // The loader's lock is not held while glibc allocates.
    ::dl_iterate_phdr(findUnsettled, &settling);
    bool room = true;
    for (const Unsettled& module : found) {
        if (!module.held) {
            void* probe = blockRoom(module.tls);
            if (probe == nullptr) {
                room = false;
                continue;
            }
            std::free(probe);
            KorvidTlsIndex index{static_cast<unsigned long>(own.ids[module.index]), 0};
            __tls_get_addr(&index);
        }
        own.settled[module.index] = true;
    }
    return room;
}

struct Table {
    TableEntry* entries;
    size_t length;
    const std::vector<size_t>& own;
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

// The block of an own module whose entry is unallocated: its initial image,
// then zeros, aligned as the module asks, as glibc's own allocation does.
// Called under the loader's lock, so the module stays while its image is
// copied.
int fillEntry(dl_phdr_info* info, size_t, void* data) {
    auto& table = *static_cast<Table*>(data);
    const size_t module = info->dlpi_tls_modid;
    if (module == 0 || info->dlpi_tls_data != nullptr || module > table.length)
        return 0;
    bool own = false;
    for (size_t id : table.own)
        own = own || id == module;
    TableEntry& entry = table.entries[module];
    const ElfW(Phdr)* tls = tlsHeader(*info);
    if (!own || tls == nullptr || entry.block.start != unallocated || entry.block.toFree != nullptr)
        return 0;
    void* room = blockRoom(*tls);
    if (room == nullptr) {
        table.noRoom = true;
        return 1;
    }
    const size_t size = tls->p_memsz;
    const size_t image = tls->p_filesz < size ? tls->p_filesz : size;
    const size_t align = tls->p_align > 1 ? tls->p_align : 1;
    auto* block = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(room) + align - 1) / align * align);
    std::memcpy(block, reinterpret_cast<const void*>(info->dlpi_addr + tls->p_vaddr), image);
    std::memset(block + image, 0, size - image);
    entry.block.toFree = room;
    entry.block.start = block;
    return 0;
}

// False when there was no room for a block; the blocks taken before it are
// glibc's, freed with the thread. A table not laid out as described is left
// alone, and so is a module loaded since the thread began (beyond the
// table's length, or not yet known to it): glibc allocates those as it would.
bool holdThreadLocals(const std::vector<size_t>& own) {
    Table table{threadTable(), 0, own};
    table.length = table.entries[-1].counter;
    ::dl_iterate_phdr(checkEntry, &table);
    if (!table.known || table.checked == 0)
        return true;
    ::dl_iterate_phdr(fillEntry, &table);
    return !table.noRoom;
}

const std::vector<size_t>& ownModuleIdsFound() { return ownModules().ids; }
#else
bool settleOwnModules() { return true; }
bool holdThreadLocals(const std::vector<size_t>&) { return true; }
const std::vector<size_t>& ownModuleIdsFound() {
    static const std::vector<size_t> none;
    return none;
}
#endif

// What the starting thread hands the new one, and the new one's answer.
struct Start {
    enum Verdict : int { Pending = 0, Running = 1, NoRoom = 2 };

    std::function<void()> run;
    std::shared_ptr<std::atomic<bool>> done;
    // The modules whose data the thread takes: found once, then only read.
    const std::vector<size_t>* own = nullptr;
    std::atomic<int> verdict{Pending};
};

// Holds its own share of the start: the starting thread drops its share
// once told, and on a refusal only after joining this one.
void* threadStart(void* argument) {
    const std::shared_ptr<Start> start = std::move(*static_cast<std::shared_ptr<Start>*>(argument));
    delete static_cast<std::shared_ptr<Start>*>(argument);
    // Until the data is held, nothing here may use any: not even an exception.
    if (!holdThreadLocals(*start->own)) {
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
    const std::string noRoom = "no memory for its thread's thread-local data";
    if (!settleOwnModules())
        return noRoom;
    auto native = std::make_unique<Native>();
    auto start = std::make_shared<Start>();
    start->run = std::move(run);
    start->done = native->done;
    start->own = &ownModuleIdsFound();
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
        return noRoom;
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
