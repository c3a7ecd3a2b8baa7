#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamErrors.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace Korvid {

// The byte sink of the encoders: a Blob of its own, ended once; a write to
// it after the end raises under the encoder's component.
class StreamBlobSink {
public:
    // Arrays of numbers that lie as the stream holds them go in one block.
    static constexpr bool wholeArrays = true;

    // `component` names the encoder in its errors; it outlives the sink.
    explicit StreamBlobSink(const std::string& component) : _component(&component) {}

    void open(const char* operation) const {
        if (_ended)
            throw StreamErrors::streamIsEnded(*_component, operation);
    }
    void put(const uint8_t* bytes, uint64_t count) {
        if (count != 0)
            _blob.insert(_blob.end(), bytes, bytes + count);
    }
    void putByte(uint8_t byte) { _blob.push_back(byte); }
    // Room for `count` more bytes in one step, keeping the vector's geometric
    // growth so that many small blobs in a row stay amortised.
    void reserve(uint64_t count) {
        if (_ended || count <= _blob.capacity() - _blob.size())
            return;
        _blob.reserve(std::max<std::size_t>(_blob.size() + count, 2 * _blob.capacity()));
    }
    // A blob's bytes, with room for them first.
    void putBlob(const uint8_t* bytes, uint64_t count) {
        reserve(count);
        put(bytes, count);
    }
    // The bytes so far, the sink left empty and open.
    Blob take() { return std::exchange(_blob, Blob()); }
    Blob end() {
        open("endEncoding");
        _ended = true;
        return take();
    }
    bool isEmpty() const { return _blob.empty(); }
    bool isEnded() const { return _ended; }

private:
    const std::string* _component;
    Blob _blob;
    bool _ended = false;
};

} // namespace Korvid
