// Thread-local data of a module loaded with dlopen, which glibc allocates at
// a thread's first use: what a client thread must hold before it runs. An
// initial image, a wide alignment, and zeros past malloc's mmap threshold;
// built with KORVID_UNMAPPABLE, zeros no address space has room for.
#include <cstddef>
#include <cstdint>

extern "C" {

#if defined(KORVID_UNMAPPABLE)
__thread char korvidUnmappable[std::size_t(1) << 47];
char* korvidTlsUnmappable() { return korvidUnmappable; }
#else
__thread int32_t korvidTlsValue = 42;
alignas(256) __thread unsigned char korvidTlsAligned[4] = {1, 2, 3, 4};
__thread unsigned char korvidTlsZeros[std::size_t(1) << 20];

int32_t* korvidTlsValueAt() { return &korvidTlsValue; }
unsigned char* korvidTlsAlignedAt() { return korvidTlsAligned; }
unsigned char* korvidTlsZerosAt() { return korvidTlsZeros; }
#endif
}
