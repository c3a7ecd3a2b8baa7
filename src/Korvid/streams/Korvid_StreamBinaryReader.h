#pragma once

#include "Korvid_StreamBinaryReaderOf.h"
#include "Korvid_StreamRawReading.h"
#include "Korvid_StreamRawSource.h"

#include <memory>

namespace Korvid {

// Reads the portable little-endian layout from a byte source. It raises no
// error of its own: a source that runs out raises its own.
class StreamBinaryReader : public StreamBinaryReaderOf<StreamRawSource, StreamReading> {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    StreamBinaryReader(std::shared_ptr<StreamRawReading> source, bool swap);

    static std::shared_ptr<StreamBinaryReader> make(std::shared_ptr<StreamRawReading> source);
};

} // namespace Korvid
