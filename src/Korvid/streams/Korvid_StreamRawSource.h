#pragma once

#include "Korvid_StreamRawReading.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace Korvid {

// The byte source of the readers: a StreamRawReading, one call per piece. It raises no error of its own: a source that runs out raises its own.
class StreamRawSource {
public:
    // Each element of an array is read on its own.
    static constexpr bool wholeArrays = false;

    explicit StreamRawSource(std::shared_ptr<StreamRawReading> source) : _source(std::move(source)) {}

    void take(uint8_t* into, uint64_t count, const char*) { _source->read(into, count); }
    // A count the source holds is read in one piece. A larger one (a
    // corrupted count, or a source whose offset stands past its size) is
    // taken in bounded pieces, so memory never runs far ahead of the bytes
    // actually delivered.
    template <class Bytes>
    Bytes takeBytes(uint64_t count, const char*) {
        Bytes bytes;
        if (count == 0)
            return bytes;
        uint64_t size = _source->size();
        uint64_t at = _source->offset();
        if (at <= size && count <= size - at) {
            bytes.resize(count);
            _source->read(reinterpret_cast<uint8_t*>(bytes.data()), count);
            return bytes;
        }
        for (uint64_t left = count; left > 0;) {
            uint64_t piece = std::min(left, kPieceSize);
            std::size_t filled = bytes.size();
            bytes.resize(filled + piece);
            _source->read(reinterpret_cast<uint8_t*>(bytes.data()) + filled, piece);
            left -= piece;
        }
        return bytes;
    }
    // A count beyond what the source holds is corrupt (or the source's size
    // is stale): never reserved up front. Bounded pieces, asking for one byte
    // more than the source holds once it runs low, so that the source raises
    // its own premature-end error as soon as it runs out.
    template <class Bytes>
    Bytes takeBytesProbing(uint64_t count, const char*) {
        Bytes bytes;
        if (count == 0)
            return bytes;
        if (count <= remaining()) {
            bytes.resize(count);
            _source->read(reinterpret_cast<uint8_t*>(bytes.data()), count);
            return bytes;
        }
        while (bytes.size() < count) {
            uint64_t piece = std::min<uint64_t>(count - bytes.size(), kProbingPieceSize);
            uint64_t left = remaining();
            if (left < piece)
                piece = left + 1;
            std::size_t at = bytes.size();
            bytes.resize(at + piece);
            _source->read(reinterpret_cast<uint8_t*>(bytes.data()) + at, piece);
        }
        return bytes;
    }
    // One block, empty or not.
    template <class T>
    void takeAll(T* values, uint64_t count, const char*) {
        _source->read(reinterpret_cast<uint8_t*>(values), count * sizeof(T));
    }
    uint64_t read(uint8_t* buffer, uint64_t count, const char*) { return _source->read(buffer, count); }
    uint64_t remaining() const { return _source->size() - _source->offset(); }

private:
    // The largest piece taken at once when a count claims more than the
    // source holds: the source then raises its own error long before the
    // count is reached.
    static constexpr uint64_t kPieceSize = 64 * 1024;
    // The bound of one probing piece.
    static constexpr uint64_t kProbingPieceSize = uint64_t(1) << 20;

    std::shared_ptr<StreamRawReading> _source;
};

} // namespace Korvid
