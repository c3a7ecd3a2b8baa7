/*
 * Checks the byte sources and sinks that sit on a blob, a shared memory region or a file, partly
 * through the raw codec and partly by direct reads and writes. Failures run inside caught(), and
 * the error's component, code and message are then compared. Blob and shared memory streams keep
 * their offset when they refuse a transfer, while file streams that fail report an all-ones offset
 * from then on. Regions and files carry the process id in their names, so parallel runs do not
 * share them.
 */
#include "Korvid_Error.h"
#include "Korvid_SharedMemory.h"
#include "Korvid_StreamRawReader.h"
#include "Korvid_StreamRawWriter.h"
#include "Korvid_StreamReaderBlob.h"
#include "Korvid_StreamReaderFile.h"
#include "Korvid_StreamReaderSharedMemory.h"
#include "Korvid_StreamWriterBlob.h"
#include "Korvid_StreamWriterFile.h"
#include "Korvid_StreamWriterSharedMemory.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
namespace fs = std::filesystem;

namespace {

// Has two uses: as a count that makes offset + count wrap around, and as the offset a file stream
// reports once it has failed.
constexpr uint64_t kAllBits = UINT64_MAX;

// Code 2 is the premature-end error. The component must be that of the stream under test, and the
// operation is the one named in the message, which for a failing close() is still "write".
void expectPrematureEnd(const std::function<void()>& action, const std::string& component,
                        const std::string& operation) {
    expectStreamError(caught(action), component, 2, premature(operation));
}

// The process id separates concurrent test processes and the atomic counter separates regions
// within one process.
std::string uniqueShmName() {
    static std::atomic<int> counter{0};
    return "/korvid_test_sources_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// A region unlinked again when the test ends.
struct Region {
    // Must stay declared before memory: members are initialised in declaration order, and the
    // constructor passes name to create().
    std::string name = uniqueShmName();
    std::shared_ptr<SharedMemory> memory;
    explicit Region(uint64_t size) : memory(SharedMemory::create(name, size)) {}
    // The body runs before the members are destroyed, so the name is removed while memory may
    // still hold its mapping.
    ~Region() { SharedMemory::unlink(name); }
};

// Gives a file test its own directory, named after the process and the running test, and deletes
// it afterwards.
class StreamFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("korvid_test_sources_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an interrupted run that had the same process id; a directory that
        // does not exist is no error here.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path path(const std::string& name) const { return _dir / name; }

    // Reads through streambuf iterators, which skip no whitespace, so the bytes come back
    // unchanged. A file that cannot be opened yields an empty blob.
    static Blob contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Blob(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces any earlier content, since an ofstream truncates by default. Its destructor
    // flushes, so the file is complete on return.
    static void put(const fs::path& path, const Blob& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path _dir;
};

} // namespace

TEST(StreamReaderBlob, ReadsExactlyAndRefusesPastTheEnd) {
    const Blob blob{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto source = StreamReaderBlob::make(blob);
    EXPECT_EQ(source->size(), 10u);

    uint8_t buffer[10] = {};
    source->read(buffer, 4);
    EXPECT_EQ(source->offset(), 4u);
    EXPECT_EQ(buffer[3], 3);

    // count + offset would wrap to 3: the check must not be fooled.
    expectPrematureEnd([&] { source->read(buffer, kAllBits); }, "Korvid.StreamReaderBlob", "read");
    // Offset 4 plus 7 is 11, one past the size of 10. The refusal must leave the offset at 4.
    expectPrematureEnd([&] { source->read(buffer, 7); }, "Korvid.StreamReaderBlob", "read");
    EXPECT_EQ(source->offset(), 4u);

    // Still usable with a count that fits.
    source->read(buffer, 6);
    // A read fills the buffer from its start, so slot 5 holds blob byte 4 + 5 = 9.
    EXPECT_EQ(buffer[5], 9);
    EXPECT_EQ(source->offset(), 10u);
    expectPrematureEnd([&] { source->read(buffer, 1); }, "Korvid.StreamReaderBlob", "read");
    EXPECT_EQ(source->offset(), 10u);
    EXPECT_NO_THROW(source->read(buffer, 0));
}

// With no bytes the start is already the end: reading zero bytes is fine, reading one is not.
TEST(StreamReaderBlob, EmptyBlob) {
    const Blob blob;
    auto source = StreamReaderBlob::make(blob);
    EXPECT_EQ(source->size(), 0u);
    EXPECT_EQ(source->offset(), 0u);
    uint8_t byte = 0;
    EXPECT_NO_THROW(source->read(&byte, 0));
    expectPrematureEnd([&] { source->read(&byte, 1); }, "Korvid.StreamReaderBlob", "read");
}

TEST(StreamWriterBlob, OffsetFollowsTheBlob) {
    auto sink = StreamWriterBlob::make();
    EXPECT_TRUE(sink->blob().empty());
    // A null pointer is accepted together with a zero count.
    sink->write(nullptr, 0);
    EXPECT_TRUE(sink->blob().empty());
    EXPECT_EQ(sink->offset(), 0u);

    const uint8_t bytes[] = {1, 2, 3};
    sink->write(bytes, 3);
    EXPECT_EQ(sink->offset(), 3u);
    sink->write(bytes, 2);
    EXPECT_EQ(sink->offset(), 5u);
    EXPECT_EQ(sink->blob(), (Blob{1, 2, 3, 1, 2}));
}

TEST(StreamSharedMemory, SinkIsBoundedByTheRegion) {
    Region region(16);
    auto sink = StreamWriterSharedMemory::make(region.memory);
    // One byte longer than the region, so that a 17-byte write is too long even from offset 0 and
    // bytes + 1 still has 16 bytes to give.
    const uint8_t bytes[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

    sink->write(bytes, 8);
    sink->write(bytes + 8, 8); // ends exactly at the size
    EXPECT_EQ(sink->offset(), 16u);
    expectPrematureEnd([&] { sink->write(bytes, 1); }, "Korvid.StreamWriterSharedMemory", "write");
    EXPECT_NO_THROW(sink->write(bytes, 0));
    EXPECT_EQ(sink->offset(), 16u);

    sink->rewind();
    EXPECT_EQ(sink->offset(), 0u);
    expectPrematureEnd([&] { sink->write(bytes, 17); }, "Korvid.StreamWriterSharedMemory", "write");
    sink->write(bytes + 2, 4);
    // 4 + (2^64 - 1) wraps to 3: must still be refused, with nothing copied.
    expectPrematureEnd([&] { sink->write(bytes, kAllBits); }, "Korvid.StreamWriterSharedMemory", "write");
    EXPECT_EQ(sink->offset(), 4u);
    sink->rewind();
    // Writes 2 to 17 over the earlier 1 to 16, so bytes left from the first pass would fail the
    // comparison.
    sink->write(bytes + 1, 16);
    EXPECT_EQ(std::memcmp(region.memory->address(), bytes + 1, 16), 0);
}

TEST(StreamSharedMemory, SourceReadsWhatASinkWroteThroughAnotherMapping) {
    Region region(32);
    {
        auto writer = StreamRawWriter::make(StreamWriterSharedMemory::make(region.memory));
        writer->writeUInt32(0xdeadbeef);
        writer->writeString("shared");
    }

    // Opens the region by name for a second mapping. The position reached is 4 bytes for the
    // integer, 8 for the string's count and 6 characters: 18 of 32, leaving 14.
    auto source = StreamReaderSharedMemory::make(SharedMemory::open(region.name, 32));
    EXPECT_EQ(source->size(), 32u);
    auto reader = StreamRawReader::make(source);
    EXPECT_EQ(reader->readUInt32(), 0xdeadbeefu);
    EXPECT_EQ(reader->readString(), "shared");
    EXPECT_EQ(source->offset(), 18u);
    EXPECT_EQ(reader->remaining(), 14u);

    uint8_t buffer[32];
    expectPrematureEnd([&] { source->read(buffer, 15); }, "Korvid.StreamReaderSharedMemory", "read");
    expectPrematureEnd([&] { source->read(buffer, kAllBits); }, "Korvid.StreamReaderSharedMemory", "read");
    EXPECT_EQ(source->offset(), 18u);
    source->read(buffer, 14);
    EXPECT_EQ(source->offset(), 32u);

    // The reader keeps no position of its own, so rewinding the source makes it read the first
    // value again.
    source->rewind();
    EXPECT_EQ(reader->readUInt32(), 0xdeadbeefu);
}

TEST(StreamSharedMemory, SourceAndSinkKeepTheRegionMapped) {
    Region region(8);
    auto sink = StreamWriterSharedMemory::make(SharedMemory::open(region.name, 8));
    auto source = StreamReaderSharedMemory::make(SharedMemory::open(region.name, 8));
    // Drops the test's own reference. The sink and the source received temporaries, so they alone
    // keep their mappings alive for the transfers below.
    region.memory.reset();

    const uint8_t bytes[] = {9, 8, 7, 6, 5, 4, 3, 2};
    sink->write(bytes, 8);
    uint8_t buffer[8] = {};
    source->read(buffer, 8);
    EXPECT_EQ(std::memcmp(buffer, bytes, 8), 0);
}

TEST_F(StreamFileTest, RoundTripThroughTheRawCodec) {
    fs::path file = path("round.bin");
    {
        auto sink = StreamWriterFile::make(file);
        auto writer = StreamRawWriter::make(sink);
        writer->writeInt64(-5);
        writer->writeString("file");
        const double values[] = {0.5, -0.0};
        writer->writeDoubles(values, 2);
        // 8 bytes for the integer, 8 + 4 for the string and 2 * 8 for the doubles make 36.
        EXPECT_EQ(sink->offset(), 36u);
        // Closing writes out buffered bytes before the reader opens the file and measures it.
        sink->close();
    }
    auto source = StreamReaderFile::make(file);
    EXPECT_EQ(source->size(), 36u);
    auto reader = StreamRawReader::make(source);
    EXPECT_EQ(reader->readInt64(), -5);
    EXPECT_EQ(reader->readString(), "file");
    double values[2];
    reader->readDoubles(values, 2);
    EXPECT_EQ(values[0], 0.5);
    // -0.0 compares equal to 0.0, so the sign bit has to be tested by itself.
    EXPECT_TRUE(std::signbit(values[1]));
    EXPECT_EQ(source->offset(), 36u);
    EXPECT_EQ(reader->remaining(), 0u);
}

TEST_F(StreamFileTest, WriterTruncatesAnExistingFile) {
    fs::path file = path("existing.bin");
    put(file, Blob(100, 0xaa));
    auto sink = StreamWriterFile::make(file);
    // Truncation happens on opening, before anything is written.
    EXPECT_EQ(fs::file_size(file), 0u);
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    sink->write(bytes, 5);
    sink->close();
    EXPECT_EQ(contents(file), (Blob{1, 2, 3, 4, 5}));
    // A second close finds nothing left to write and nothing wrong.
    EXPECT_NO_THROW(sink->close());
}

TEST_F(StreamFileTest, OpenFailuresQuoteThePathAsGiven) {
    // The ".." stays in the message: the path is not normalised.
    fs::path missing = path("nowhere") / ".." / "missing.bin";
    expectStreamError(caught([&] { StreamReaderFile::make(missing); }), "Korvid.StreamReaderFile", 0,
                      "fail to open a stream for " + missing.string() + ".");
    // The parent directory is absent, and the writer does not create it.
    fs::path unwritable = path("no_such_dir") / "out.bin";
    expectStreamError(caught([&] { StreamWriterFile::make(unwritable); }), "Korvid.StreamWriterFile", 0,
                      "fail to open a stream for " + unwritable.string() + ".");
}

TEST_F(StreamFileTest, ShortReadLeavesTheSourceFailed) {
    fs::path file = path("short.bin");
    put(file, Blob{7, 8, 9});
    auto source = StreamReaderFile::make(file);
    EXPECT_EQ(source->size(), 3u);

    uint8_t buffer[4] = {0, 0, 0, 0};
    expectPrematureEnd([&] { source->read(buffer, 4); }, "Korvid.StreamReaderFile", "read");
    // What was delivered stays in the buffer and consumed.
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(buffer[2], 9);
    // Unlike the blob and shared memory sources, a file source does not stay usable after a short
    // read: a zero count still passes, but one byte is refused.
    EXPECT_EQ(source->offset(), kAllBits);
    EXPECT_NO_THROW(source->read(buffer, 0));
    expectPrematureEnd([&] { source->read(buffer, 1); }, "Korvid.StreamReaderFile", "read");
}

TEST_F(StreamFileTest, SizeIsMeasuredOnceAndCloseEndsReading) {
    fs::path file = path("grow.bin");
    put(file, Blob{1, 2});
    auto source = StreamReaderFile::make(file);
    // Grows the file after opening; the source keeps reporting the 2 bytes it measured then.
    put(file, Blob{1, 2, 3, 4, 5});
    EXPECT_EQ(source->size(), 2u);

    uint8_t buffer[2];
    source->read(buffer, 1);
    EXPECT_EQ(source->offset(), 1u);
    source->close();
    // One of the two bytes is still unread, so this failure comes from close() and not from the
    // end of the data.
    expectPrematureEnd([&] { source->read(buffer, 1); }, "Korvid.StreamReaderFile", "read");
}

TEST_F(StreamFileTest, WriteAfterCloseFails) {
    auto sink = StreamWriterFile::make(path("closed.bin"));
    sink->close();
    const uint8_t byte = 1;
    expectPrematureEnd([&] { sink->write(&byte, 1); }, "Korvid.StreamWriterFile", "write");
}

TEST(StreamWriterFile, FullDiskShowsAtClose) {
    // On Linux, writes to /dev/full fail as on a full disk.
    auto sink = StreamWriterFile::make("/dev/full");
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    // Buffered: the failure can only show when the bytes are written out.
    sink->write(bytes, 5);
    expectPrematureEnd([&] { sink->close(); }, "Korvid.StreamWriterFile", "write");
    // The file is closed all the same: a second close has nothing to report.
    EXPECT_NO_THROW(sink->close());
}

TEST(StreamWriterFile, FullDiskShowsAtALargeWrite) {
    auto sink = StreamWriterFile::make("/dev/full");
    // At 1 MiB the data is too large to wait in the buffer, so the failure shows in write()
    // itself.
    const Blob bytes(1 << 20, 0x55);
    expectPrematureEnd([&] { sink->write(bytes.data(), bytes.size()); }, "Korvid.StreamWriterFile", "write");
    EXPECT_EQ(sink->offset(), kAllBits);
    // The failure sticks: even a single byte, which a buffer could hold, is refused.
    expectPrematureEnd([&] { sink->write(bytes.data(), 1); }, "Korvid.StreamWriterFile", "write");
}

TEST(StreamWriterFile, DestructorSwallowsAFailedFlush) {
    auto scope = [] {
        auto sink = StreamWriterFile::make("/dev/full");
        const uint8_t bytes[3] = {1, 2, 3};
        // These bytes are still buffered when the sink is destroyed, so the failing flush happens
        // in the destructor. An exception escaping there would end the process instead of reaching
        // the test.
        sink->write(bytes, 3);
    };
    EXPECT_NO_THROW(scope());
}

} // namespace KORVID_UNITY_ID
