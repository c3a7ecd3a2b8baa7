/*
 * Computes encoded sizes by performing the write and counting the bytes it would produce. Each
 * sizeOf method wraps one write call in a lambda and passes it to count, which builds a writer
 * over a counting sink, runs the lambda on it and returns the sink's total. Nothing is kept
 * between calls, so they can come in any order. A change to the writer template's layout shows up
 * in these sizes without an edit here.
 */
#pragma once

#include "Korvid_StreamCountingSink.h"
#include "Korvid_StreamSizing.h"
#include "Korvid_StreamWriting.h"

#include <cstdint>
#include <type_traits>

namespace Korvid {

// The sizes of a layout, counted by running its writer template (as
// StreamBinaryWriterOf) over a counting sink: a size is never stated apart
// from the bytes. An array is counted without touching its elements.
template <template <class, class> class WriterOf>
class StreamSizerOf : public StreamSizing {
public:
    // The value written is arbitrary. That works only for a layout whose width does not depend on
    // the value, as in the raw one, where a bool is one byte either way.
    uint64_t sizeOfBool() const override {
        return count([](Counter& c) { c.writeBool(false); });
    }
    uint64_t sizeOfUInt8() const override {
        return count([](Counter& c) { c.writeUInt8(0); });
    }
    uint64_t sizeOfUInt16() const override {
        return count([](Counter& c) { c.writeUInt16(0); });
    }
    uint64_t sizeOfUInt32() const override {
        return count([](Counter& c) { c.writeUInt32(0); });
    }
    // The raw writer puts sizeof value, so this comes to 8 there, which is also the size of the
    // count ahead of a string or blob.
    uint64_t sizeOfUInt64() const override {
        return count([](Counter& c) { c.writeUInt64(0); });
    }
    uint64_t sizeOfInt8() const override {
        return count([](Counter& c) { c.writeInt8(0); });
    }
    uint64_t sizeOfInt16() const override {
        return count([](Counter& c) { c.writeInt16(0); });
    }
    uint64_t sizeOfInt32() const override {
        return count([](Counter& c) { c.writeInt32(0); });
    }
    uint64_t sizeOfInt64() const override {
        return count([](Counter& c) { c.writeInt64(0); });
    }
    uint64_t sizeOfFloat() const override {
        return count([](Counter& c) { c.writeFloat(0); });
    }
    uint64_t sizeOfDouble() const override {
        return count([](Counter& c) { c.writeDouble(0); });
    }
    // A default id will do, since only its length matters: 20 bytes in the raw layout.
    uint64_t sizeOfCommitId() const override {
        return count([](Counter& c) { c.writeCommitId(CommitId()); });
    }
    uint64_t sizeOfBlobId() const override {
        return count([](Counter& c) { c.writeBlobId(BlobId()); });
    }
    // 16 bytes in the raw layout, against 20 for the other two ids.
    uint64_t sizeOfUUId() const override {
        return count([](Counter& c) { c.writeUUId(UUId()); });
    }
    // Null stands in for the elements here and in the array methods below. The writer must
    // therefore pass the pointer on as one block and never read through it.
    uint64_t sizeOfUInt8s(uint64_t n) const override {
        return count([n](Counter& c) { c.writeUInt8s(nullptr, n); });
    }
    uint64_t sizeOfUInt16s(uint64_t n) const override {
        return count([n](Counter& c) { c.writeUInt16s(nullptr, n); });
    }
    // In the raw layout n = 3 gives 3 * 4 = 12, and n = 0 gives 0, because no count is written
    // ahead of an array. A caller that stores the count itself must add its size.
    uint64_t sizeOfUInt32s(uint64_t n) const override {
        return count([n](Counter& c) { c.writeUInt32s(nullptr, n); });
    }
    uint64_t sizeOfUInt64s(uint64_t n) const override {
        return count([n](Counter& c) { c.writeUInt64s(nullptr, n); });
    }
    uint64_t sizeOfInt8s(uint64_t n) const override {
        return count([n](Counter& c) { c.writeInt8s(nullptr, n); });
    }
    uint64_t sizeOfInt16s(uint64_t n) const override {
        return count([n](Counter& c) { c.writeInt16s(nullptr, n); });
    }
    uint64_t sizeOfInt32s(uint64_t n) const override {
        return count([n](Counter& c) { c.writeInt32s(nullptr, n); });
    }
    uint64_t sizeOfInt64s(uint64_t n) const override {
        return count([n](Counter& c) { c.writeInt64s(nullptr, n); });
    }
    uint64_t sizeOfFloats(uint64_t n) const override {
        return count([n](Counter& c) { c.writeFloats(nullptr, n); });
    }
    uint64_t sizeOfDoubles(uint64_t n) const override {
        return count([n](Counter& c) { c.writeDoubles(nullptr, n); });
    }

private:
    using Counter = WriterOf<StreamCountingSink, StreamWriting>;

    // Unswapped, so that an array is one counted block.
    static Counter counter() {
        // A writer that takes a swap flag gets false; the raw writer's constructor takes the sink
        // alone and so uses the other branch. It has to be `if constexpr`, since the branch that
        // does not fit the writer would not compile.
        if constexpr (std::is_constructible_v<Counter, StreamCountingSink, bool>)
            return Counter(StreamCountingSink(), false);
        else
            return Counter(StreamCountingSink());
    }

    // Taking the callable as a template parameter accepts each lambda as its own type, with no
    // std::function around it.
    template <class Write>
    static uint64_t count(Write write) {
        // A new writer for each call, so one size never includes the bytes of an earlier one.
        Counter c = counter();
        write(c);
        // Asked of the writer's own sink, because the writer owns the one that did the counting;
        // WriterOf must therefore offer sink().
        return c.sink().count();
    }
};

} // namespace Korvid
