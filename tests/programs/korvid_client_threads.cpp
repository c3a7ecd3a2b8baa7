// korvid's client thread in a module of its own, as in a plugin that links
// korvid and is loaded with dlopen: the server's own modules are then this
// one and those it needs, among them libraries of
// tests/programs/korvid_thread_locals.cpp (whose data the thread takes).
#include "Korvid_ClientThread.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" {

// Starts a client thread with a stack of `stackBytes` that calls
// `run(data)`: its handle, and the start's answer in `answer` (empty when
// the thread runs).
[[gnu::visibility("default")]] void* korvidClientThreadStart(uint64_t stackBytes, void (*run)(void*), void* data, char* answer, size_t room) {
    auto* thread = new Korvid::ClientThread;
    const std::string said = thread->start(stackBytes, [run, data] { run(data); });
    std::strncpy(answer, said.c_str(), room - 1);
    answer[room - 1] = '\0';
    return thread;
}

// Joins the thread, and lets its handle go.
[[gnu::visibility("default")]] void korvidClientThreadJoin(void* thread) {
    auto* held = static_cast<Korvid::ClientThread*>(thread);
    held->join();
    delete held;
}
}
