// Tests of BlobMemory's room: grown with its bytes kept, a mapped block without a copy, a refusal leaving it whole.
#include "Korvid_BlobMemory.h"

#include "remote/support/Korvid_TestResident.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <string>

namespace KORVID_UNITY_ID {

using Korvid::Blob;
using Korvid::BlobMemory;

namespace {

constexpr uint64_t kMebibyte = uint64_t(1) << 20;

Blob patterned(uint64_t size) {
    Blob bytes(size);
    for (uint64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    return bytes;
}

#if !defined(__SANITIZE_ADDRESS__)
// The bytes of huge pages backing the mapping that holds `address`.
uint64_t hugePageBytesAt(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long low = 0, high = 0;
        char dash = 0;
        if (std::sscanf(line.c_str(), "%lx%c%lx", &low, &dash, &high) == 3 && dash == '-') {
            inside = low <= at && at < high;
            continue;
        }
        if (inside && line.rfind("AnonHugePages:", 0) == 0)
            return std::stoull(line.substr(14)) * 1024;
    }
    return 0;
}
#endif

} // namespace

TEST(BlobMemory, GrownRoomKeepsTheBytesAndTheirCount) {
    struct Case {
        std::string name;
        std::function<Blob()> make;
        uint64_t capacity;
        uint64_t expected;
    };
    const auto filled = [](Blob bytes, uint64_t size) {
        const Blob pattern = patterned(size);
        bytes.insert(bytes.end(), pattern.begin(), pattern.end());
        return bytes;
    };
    const Case cases[] = {
        {"nothing yet", [] { return Blob(); }, 100, 100},
        {"a few bytes into a heap block", [] { return patterned(10); }, kMebibyte, kMebibyte},
        {"a heap block into its own mapping's size", [&] { return filled(Blob(), 300000); }, 40 * kMebibyte,
         40 * kMebibyte},
        {"a mapped block", [&] { return filled(BlobMemory::mapped(2 * kMebibyte), kMebibyte); }, 40 * kMebibyte,
         40 * kMebibyte},
        {"a mapped block of the hinted size", [&] { return filled(BlobMemory::mapped(40 * kMebibyte), kMebibyte); },
         80 * kMebibyte, 80 * kMebibyte},
        {"no more than it holds", [&] { return filled(BlobMemory::mapped(2 * kMebibyte), 5); }, kMebibyte,
         2 * kMebibyte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blob bytes = c.make();
        const Blob before = bytes;
        BlobMemory::growRoom(bytes, c.capacity);
        EXPECT_EQ(bytes.capacity(), c.expected);
        EXPECT_TRUE(bytes == before);
        // The room is the vector's own: it fills, and frees, as any.
        bytes.resize(c.capacity, 9);
        EXPECT_EQ(bytes[c.capacity - 1], 9);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), bytes.begin()));
    }
}

TEST(BlobMemory, RoomThatCannotBeHadLeavesTheBlobAsItWas) {
    Blob bytes = patterned(1000);
    const Blob before = bytes;
    const uint64_t capacity = bytes.capacity();
    EXPECT_THROW(BlobMemory::growRoom(bytes, ~uint64_t(0)), std::bad_alloc);
#if !defined(__SANITIZE_ADDRESS__)
    // 64 TiB: more than any machine here maps. The sanitizer's allocator
    // stops the process on a request above its own bound instead.
    EXPECT_THROW(BlobMemory::growRoom(bytes, uint64_t(1) << 46), std::bad_alloc);
#endif
    EXPECT_EQ(bytes.capacity(), capacity);
    EXPECT_TRUE(bytes == before);
}

// A mapped block's room grows by remapping its pages: while it grows, the
// process holds its bytes once, not a second copy beside them.
TEST(BlobMemory, AMappedBlockGrowsWithoutACopy) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the sanitizer every growth is a copy";
#else
    Blob bytes = BlobMemory::mapped(16 * kMebibyte);
    bytes.resize(16 * kMebibyte, 1);
    for (const uint64_t size : {24 * kMebibyte, 64 * kMebibyte, 160 * kMebibyte}) {
        SCOPED_TRACE(size);
        const uint8_t* start = bytes.data();
        const int64_t grown = KorvidTest::peakGrowth([&] { BlobMemory::growRoom(bytes, size); });
        EXPECT_LT(grown, int64_t(4 * kMebibyte)) << (bytes.data() == start ? "in place" : "moved");
        bytes.resize(size, static_cast<uint8_t>(size >> 20));
        EXPECT_EQ(bytes[0], 1);
    }
#endif
}

// A growth that moves a mapped block keeps its large pages: moved to a
// place of another offset from a huge-page boundary, they would be split
// into small ones, and every later pass over the bytes would pay for it.
TEST(BlobMemory, AMappedBlockKeepsItsHugePagesAsItGrows) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the sanitizer every growth is a copy";
#else
    Blob bytes = BlobMemory::mapped(16 * kMebibyte);
    bytes.resize(16 * kMebibyte, 1);
    const uint64_t before = hugePageBytesAt(bytes.data());
    if (before < 8 * kMebibyte)
        GTEST_SKIP() << "the kernel gave " << before << " bytes of huge pages (none to keep)";
    // Another mapping right after it leaves the room no way to grow in
    // place, so the growth moves it.
    void* neighbour = ::mmap(bytes.data() + bytes.capacity() + 4 * kMebibyte, kMebibyte, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    for (const uint64_t size : {64 * kMebibyte, 160 * kMebibyte}) {
        SCOPED_TRACE(size);
        BlobMemory::growRoom(bytes, size);
        EXPECT_GE(hugePageBytesAt(bytes.data()), before);
        EXPECT_EQ(bytes[16 * kMebibyte - 1], 1);
    }
    if (neighbour != MAP_FAILED)
        ::munmap(neighbour, kMebibyte);
#endif
}

} // namespace KORVID_UNITY_ID
