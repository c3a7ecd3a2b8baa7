// Thread-local data of a module loaded with dlopen, which glibc allocates at
// a thread's first use: what a client thread takes before it runs when the
// server's own code needs the module, and leaves to glibc otherwise. By
// default an initial image, a wide alignment, and zeros past malloc's mmap
// threshold; built with KORVID_UNMAPPABLE, zeros no address space has room
// for; with KORVID_LARGE, 32 MiB; with KORVID_SHARED, a value alone; with
// KORVID_INITIAL_EXEC=name, none of its own, but the value `name` of a
// library it needs reached by the initial-exec model, for which glibc moves
// that library's data to the static block when this module loads (or
// refuses to load it, once a thread allocated that data).
#include <cstddef>
#include <cstdint>

extern "C" {

#if defined(KORVID_UNMAPPABLE)
__thread char korvidUnmappable[std::size_t(1) << 47];
char* korvidTlsUnmappable() { return korvidUnmappable; }
#elif defined(KORVID_LARGE)
__thread unsigned char korvidTlsLarge[std::size_t(32) << 20];
unsigned char* korvidTlsLargeAt() { return korvidTlsLarge; }
#elif defined(KORVID_SHARED)
__thread int32_t korvidTlsShared = 42;
int32_t* korvidTlsSharedAt() { return &korvidTlsShared; }
#elif defined(KORVID_INITIAL_EXEC)
extern __thread int32_t KORVID_INITIAL_EXEC __attribute__((tls_model("initial-exec")));
int32_t korvidTlsReadInitialExec() { return KORVID_INITIAL_EXEC; }
#else
__thread int32_t korvidTlsValue = 42;
alignas(256) __thread unsigned char korvidTlsAligned[4] = {1, 2, 3, 4};
__thread unsigned char korvidTlsZeros[std::size_t(1) << 20];

int32_t* korvidTlsValueAt() { return &korvidTlsValue; }
unsigned char* korvidTlsAlignedAt() { return korvidTlsAligned; }
unsigned char* korvidTlsZerosAt() { return korvidTlsZeros; }
#endif
}
