#pragma once

#include "Korvid_StreamBinaryWriterOf.h"
#include "Korvid_StreamRawSink.h"
#include "Korvid_StreamRawWriting.h"

#include <memory>

namespace Korvid {

// Writes the portable little-endian layout onto a byte sink, one sink call
// per scalar or element. It has no ended state and raises nothing of its own.
class StreamBinaryWriter : public StreamBinaryWriterOf<StreamRawSink, StreamWriting> {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    StreamBinaryWriter(std::shared_ptr<StreamRawWriting> sink, bool swap);

    static std::shared_ptr<StreamBinaryWriter> make(std::shared_ptr<StreamRawWriting> sink);
};

} // namespace Korvid
