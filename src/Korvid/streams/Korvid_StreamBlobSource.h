#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamErrors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace Korvid {

// The byte source of the decoders: a caller's Blob, read in place, with a
// movable offset. A shortfall raises under the decoder's component, naming
// the caller's method, and leaves the offset where it was.
class StreamBlobSource {
public:
    // Arrays of numbers that lie as the stream holds them come in one block.
    static constexpr bool wholeArrays = true;

    // The caller keeps `blob` alive and unchanged; `component` outlives it too.
    StreamBlobSource(const Blob& blob, const std::string& component) : _blob(blob), _component(&component) {}

    void take(uint8_t* into, uint64_t count, const char* operation) {
        const uint8_t* bytes = at(count, operation);
        if (count != 0)
            std::memcpy(into, bytes, count);
    }
    // The count is checked against the bytes left before anything is allocated.
    template <class Bytes>
    Bytes takeBytes(uint64_t count, const char* operation) {
        const uint8_t* bytes = at(count, operation);
        if constexpr (std::is_same_v<Bytes, std::string>)
            return std::string(reinterpret_cast<const char*>(bytes), count);
        else
            return Bytes(bytes, bytes + count);
    }
    // The whole elements that are there, then a failure as the element-wise
    // read would at the first missing one.
    template <class T>
    void takeWhole(T* values, uint64_t count, const char* operation) {
        uint64_t whole = std::min<uint64_t>(count, (_blob.size() - _offset) / sizeof(T));
        if (whole != 0) {
            std::memcpy(values, _blob.data() + _offset, whole * sizeof(T));
            _offset += whole * sizeof(T);
        }
        if (whole < count)
            throw StreamErrors::prematureEnd(*_component, operation);
    }
    // All `count` elements or none: the raw layout's arrays.
    template <class T>
    void takeAll(T* values, uint64_t count, const char* operation) {
        // By division, so that neither what is left nor count × width can wrap.
        if (_offset > _blob.size() || count > (_blob.size() - _offset) / sizeof(T))
            throw StreamErrors::prematureEnd(*_component, operation);
        if (count != 0)
            std::memcpy(values, _blob.data() + _offset, count * sizeof(T));
        _offset += count * sizeof(T);
    }
    // The same as takeBytes: a blob is checked before anything is allocated.
    template <class Bytes>
    Bytes takeBytesProbing(uint64_t count, const char* operation) {
        return takeBytes<Bytes>(count, operation);
    }
    // The offset after the bytes.
    uint64_t read(uint8_t* buffer, uint64_t count, const char* operation) {
        take(buffer, count, operation);
        return _offset;
    }
    // Never wraps: a source standing past the end has nothing left.
    uint64_t remaining() const { return _offset >= _blob.size() ? 0 : _blob.size() - _offset; }

    const Blob& blob() const { return _blob; }
    bool hasMore() const { return _offset < _blob.size(); }
    uint64_t offset() const { return _offset; }
    void setOffset(uint64_t offset) {
        if (offset >= _blob.size())
            throw StreamErrors::prematureEnd(*_component, "setOffset");
        _offset = offset;
    }
    // Anywhere, even past the end, where every read fails.
    void place(uint64_t offset) { _offset = offset; }
    void rewind() { _offset = 0; }

private:
    // The bytes at the offset when `count` of them are left, the offset moved
    // past them; else raises. Compared against what is left, so a huge count
    // cannot wrap the sum; an offset placed past the end has nothing left.
    const uint8_t* at(uint64_t count, const char* operation) {
        if (_offset > _blob.size() || count > _blob.size() - _offset)
            throw StreamErrors::prematureEnd(*_component, operation);
        const uint8_t* bytes = _blob.data() + _offset;
        _offset += count;
        return bytes;
    }

    const Blob& _blob;
    const std::string* _component;
    uint64_t _offset = 0;
};

} // namespace Korvid
