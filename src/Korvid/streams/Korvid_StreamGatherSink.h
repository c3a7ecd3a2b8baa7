#pragma once

#include "Korvid_StreamBlobSink.h"
#include "Korvid_StreamGathering.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvid {

// The byte sink of the gatherers: bytes go into runs, a large blob's bytes
// become a part of their own where they lie. So a 16 MiB chunk is neither
// copied nor given a second buffer.
class StreamGatherSink {
public:
    static constexpr bool wholeArrays = true;
    // Blobs of at least this many bytes stay in place.
    static constexpr uint64_t inPlaceBlobSize = 64 * 1024;

    StreamGatherSink() : _run(component()) {}

    void open(const char*) const {}
    void put(const uint8_t* bytes, uint64_t count) { _run.put(bytes, count); }
    void putByte(uint8_t byte) { _run.putByte(byte); }
    void reserve(uint64_t count) { _run.reserve(count); }
    void putBlob(const uint8_t* bytes, uint64_t count) {
        if (count < inPlaceBlobSize) {
            _run.putBlob(bytes, count);
            return;
        }
        endRun();
        addPart(bytes, count);
    }
    const std::vector<StreamGathering::Part>& finish() {
        endRun();
        return _parts;
    }
    uint64_t size() const { return _size; }

private:
    // Never raised: the gatherer has no ended state.
    static const std::string& component() {
        static const std::string name = "Korvid.StreamGatherSink";
        return name;
    }

    // The run under way, if it holds anything, becomes a part.
    void endRun() {
        if (_run.isEmpty())
            return;
        // Moving a Blob keeps its bytes where they are.
        _runs.push_back(_run.take());
        addPart(_runs.back().data(), _runs.back().size());
    }
    void addPart(const uint8_t* data, uint64_t size) {
        _parts.push_back(StreamGathering::Part{data, size});
        _size += size;
    }

    StreamBlobSink _run;
    std::vector<Blob> _runs;
    std::vector<StreamGathering::Part> _parts;
    uint64_t _size = 0;
};

} // namespace Korvid
