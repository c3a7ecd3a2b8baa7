#pragma once

#include "Korvid_StreamRawSink.h"
#include "Korvid_StreamRawWriting.h"
#include "Korvid_StreamTokenBinaryWriterOf.h"

#include <memory>

namespace Korvid {

// Writes the token-binary layout onto a byte sink. It has no ended state and
// raises nothing of its own: the sink's errors pass through.
class StreamTokenBinaryWriter : public StreamTokenBinaryWriterOf<StreamRawSink, StreamWriting> {
public:
    // `swap` reverses every multi-byte number and count; `make` passes the host's flag.
    StreamTokenBinaryWriter(std::shared_ptr<StreamRawWriting> sink, bool swap);

    static std::shared_ptr<StreamTokenBinaryWriter> make(std::shared_ptr<StreamRawWriting> sink);
};

} // namespace Korvid
