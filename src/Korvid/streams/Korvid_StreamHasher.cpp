/*
 * Passes each written value to a Hashing object as the bytes the binary layout gives it, so a
 * value can be hashed without first being encoded into a Blob. Numbers go through feed, which
 * fixes their byte order; identifiers and raw bytes go to update as they lie. Nothing is gathered
 * here between calls, so the order of the writes is the order of the hashed bytes.
 */
#include "Korvid_StreamHasher.h"

#include "Korvid_StreamBinaryByteOrder.h"

namespace Korvid {

StreamHasher::StreamHasher(std::shared_ptr<Hashing> hashing, bool swap) : _hashing(std::move(hashing)), _swap(swap) {}

std::shared_ptr<StreamHasher> StreamHasher::make(std::shared_ptr<Hashing> hashing) {
    // Passing the host's flag makes hosts of either byte order hash the same bytes.
    return std::make_shared<StreamHasher>(std::move(hashing), StreamBinaryByteOrder::hostSwaps);
}

// A name of its own, not the binary codec's, although the bytes fed are the same.
std::string StreamHasher::codecName() const { return "StreamHasher"; }

template <class T>
void StreamHasher::feed(T value) {
    // Exactly the bytes the binary encoder would append.
    uint8_t bytes[sizeof(T)];
    // The bytes are put in stream order before hashing: a uint16_t 0x0102 is fed as 02 01.
    StreamBinaryByteOrder::store(bytes, value, _swap);
    _hashing->update(bytes, sizeof(T));
}

template <class T>
void StreamHasher::feedEach(const T* values, uint64_t count) {
    // No count is fed, so {1, 2} followed by {3} hashes the same bytes as {1, 2, 3}. A caller that
    // needs the boundary must write the length itself.
    for (uint64_t i = 0; i < count; ++i)
        feed(values[i]);
}

void StreamHasher::writeBool(bool value) { feed<uint8_t>(value ? 1 : 0); }
void StreamHasher::writeUInt8(uint8_t value) { feed(value); }
void StreamHasher::writeUInt16(uint16_t value) { feed(value); }
void StreamHasher::writeUInt32(uint32_t value) { feed(value); }
void StreamHasher::writeUInt64(uint64_t value) { feed(value); }
void StreamHasher::writeInt8(int8_t value) { feed(value); }
void StreamHasher::writeInt16(int16_t value) { feed(value); }
void StreamHasher::writeInt32(int32_t value) { feed(value); }
void StreamHasher::writeInt64(int64_t value) { feed(value); }
void StreamHasher::writeFloat(float value) { feed(value); }
void StreamHasher::writeDouble(double value) { feed(value); }

// Identifiers are fed as they are held, never reordered.
void StreamHasher::writeBlobId(const BlobId& value) { _hashing->update(value.data(), 20); }
void StreamHasher::writeCommitId(const CommitId& value) { _hashing->update(value.data(), 20); }
void StreamHasher::writeUUId(const UUId& value) { _hashing->update(value.data(), 16); }

void StreamHasher::writeString(const std::string& value) {
    // The length keeps neighbouring strings apart: without it "ab", "c" and "a", "bc" would both
    // feed just "abc". An empty string still feeds its 8-byte zero count.
    feed<uint64_t>(value.size());
    if (!value.empty())
        _hashing->update(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

// Fed just like a string, so a blob and a string holding equal bytes add the same bytes to the
// hash.
void StreamHasher::writeBlob(const Blob& value) {
    feed<uint64_t>(value.size());
    if (!value.empty())
        _hashing->update(value.data(), value.size());
}

void StreamHasher::writeUInt8s(const uint8_t* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeUInt16s(const uint16_t* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeUInt32s(const uint32_t* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeUInt64s(const uint64_t* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeInt8s(const int8_t* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeInt16s(const int16_t* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeInt32s(const int32_t* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeInt64s(const int64_t* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeFloats(const float* values, uint64_t count) { feedEach(values, count); }
void StreamHasher::writeDoubles(const double* values, uint64_t count) { feedEach(values, count); }
// Unlike writeBlob, no length goes in, so splitting the same bytes over several calls leaves the
// hashed sequence unchanged. A zero count makes no update call and never touches the pointer.
void StreamHasher::write(const uint8_t* bytes, uint64_t count) {
    if (count != 0)
        _hashing->update(bytes, count);
}

} // namespace Korvid
