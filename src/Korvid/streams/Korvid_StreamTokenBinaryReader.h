#pragma once

#include "Korvid_StreamRawReading.h"
#include "Korvid_StreamRawSource.h"
#include "Korvid_StreamTokenBinaryReaderOf.h"

#include <memory>

namespace Korvid {

// Reads the token-binary layout from a byte source: every read checks its
// token first. Position state lives in the source.
class StreamTokenBinaryReader : public StreamTokenBinaryReaderOf<StreamRawSource, StreamReading> {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    StreamTokenBinaryReader(std::shared_ptr<StreamRawReading> source, bool swap);

    static std::shared_ptr<StreamTokenBinaryReader> make(std::shared_ptr<StreamRawReading> source);
};

} // namespace Korvid
