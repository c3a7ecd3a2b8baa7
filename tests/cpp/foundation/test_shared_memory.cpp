/*
 * Exercises named shared memory segments: creating, opening, mapping and unlinking them, and above
 * all what is left after a failure. A segment stays under its name until it is unlinked, whatever
 * becomes of the objects that map it. The failure tests therefore check the message and also that
 * no descriptor, and after a failed create no name, stays behind.
 */
#include "Korvid_Error.h"
#include "Korvid_SharedMemory.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <unistd.h>

namespace KORVID_UNITY_ID {

using Korvid::Error;
using Korvid::SharedMemory;
using KorvidTest::caught;

namespace {

// Names unique to this process and test, removed again by the fixture.
class SharedMemoryTest : public ::testing::Test {
protected:
    // Records the name before any segment exists, so even one left by a create that fails partway
    // is unlinked in TearDown.
    std::string uniqueName() {
        static std::atomic<int> counter{0};
        std::string name = "/korvid_test_shm_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        _names.push_back(name);
        return name;
    }
    void TearDown() override {
        for (const auto& name : _names)
            SharedMemory::unlink(name);
    }

private:
    std::vector<std::string> _names;
};

// The lowest free descriptor number: unchanged across a failed call when the
// call released every descriptor it opened.
int lowestFreeDescriptor() {
    // dup returns the lowest free number, and closing it frees that number again. With 0 to 4 in
    // use the result is 5; had a failed call leaked descriptor 5, the next result would be 6.
    int fd = ::dup(0);
    ::close(fd);
    return fd;
}

void expectFailure(const Error& error, const std::string& message) {
    KorvidTest::expectError(error, "Korvid.SharedMemory", "GeneralErrors", 1, message);
}

} // namespace

// Writes through one mapping and reads through another, so the bytes must travel through the
// segment.
TEST_F(SharedMemoryTest, CreateMapsZeroBytesSeenThroughOpen) {
    std::string name = uniqueName();
    EXPECT_FALSE(SharedMemory::exists(name));

    auto created = SharedMemory::create(name, 64);
    EXPECT_EQ(created->name(), name);
    EXPECT_EQ(created->size(), 64u);
    EXPECT_NE(created->address(), nullptr);
    EXPECT_GT(created->fd(), 0);
    EXPECT_TRUE(SharedMemory::exists(name));

    auto bytes = static_cast<uint8_t*>(created->address());
    // A fatal check, so a segment that is not zeroed reports one byte and not 64.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    std::memcpy(bytes, "korvid", 6);

    auto opened = SharedMemory::open(name, 64);
    // Different addresses show two separate mappings; otherwise the comparison below would prove
    // nothing about sharing.
    EXPECT_NE(opened->address(), created->address());
    EXPECT_EQ(std::memcmp(opened->address(), "korvid", 6), 0);

    // Objects going away leave the name published.
    created.reset();
    opened.reset();
    EXPECT_TRUE(SharedMemory::exists(name));
    EXPECT_TRUE(SharedMemory::unlink(name));
    EXPECT_FALSE(SharedMemory::exists(name));
    EXPECT_FALSE(SharedMemory::unlink(name));
}

TEST_F(SharedMemoryTest, CreateOnANameInUseFails) {
    std::string name = uniqueName();
    auto first = SharedMemory::create(name, 16);
    expectFailure(caught([&] { SharedMemory::create(name, 16); }),
                  "the function shm_open failed with error File exists [create].");
    // The segment of the first object is untouched.
    EXPECT_TRUE(SharedMemory::exists(name));
}

TEST_F(SharedMemoryTest, OpenOfAnUnknownNameFails) {
    std::string name = uniqueName();
    expectFailure(caught([&] { SharedMemory::open(name, 16); }),
                  "the function shm_open failed with error No such file or directory [open].");
}

// The size asked for may be smaller than the segment, and size() then reports the request, 100,
// and not 4096.
TEST_F(SharedMemoryTest, OpenAcceptsUpToTheSegmentSizeAndRefusesMore) {
    std::string name = uniqueName();
    auto created = SharedMemory::create(name, 4096);
    EXPECT_EQ(SharedMemory::open(name, 4096)->size(), 4096u);
    EXPECT_EQ(SharedMemory::open(name, 100)->size(), 100u);

    int freeBefore = lowestFreeDescriptor();
    // One byte too many is refused at open. A mapping beyond the segment could succeed and then
    // raise SIGBUS on first access to a page past its end.
    expectFailure(caught([&] { SharedMemory::open(name, 4097); }),
                  "the function fstat failed with error segment size 4096 is below the requested size 4097 [open].");
    EXPECT_EQ(lowestFreeDescriptor(), freeBefore);
}

// Zero is not above the segment's 16 bytes, so the size check passes and it is mmap that rejects
// the empty length.
TEST_F(SharedMemoryTest, OpenOfZeroBytesFailsInMmap) {
    std::string name = uniqueName();
    auto created = SharedMemory::create(name, 16);
    int freeBefore = lowestFreeDescriptor();
    expectFailure(caught([&] { SharedMemory::open(name, 0); }),
                  "the function mmap failed with error Invalid argument [open].");
    EXPECT_EQ(lowestFreeDescriptor(), freeBefore);
}

// Each size stops create at a different step after the name has been made, so both paths must undo
// it. Taken as a signed 64-bit length UINT64_MAX is -1, which ftruncate refuses.
TEST_F(SharedMemoryTest, FailedCreateWithdrawsTheNameAndDescriptor) {
    struct Case {
        uint64_t size;
        const char* message;
    };
    // Size 0 fails in mmap; the largest size already in ftruncate.
    const Case cases[] = {
        {0, "the function mmap failed with error Invalid argument [create]."},
        {UINT64_MAX, "the function ftruncate failed with error Invalid argument [create]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // A fresh name per case keeps a leftover of the first from making the second fail with
        // File exists.
        std::string name = uniqueName();
        int freeBefore = lowestFreeDescriptor();
        expectFailure(caught([&] { SharedMemory::create(name, c.size); }), c.message);
        // Were the name to stay, a later create with a proper size would be refused.
        EXPECT_FALSE(SharedMemory::exists(name));
        EXPECT_EQ(lowestFreeDescriptor(), freeBefore);
    }
}

} // namespace KORVID_UNITY_ID
