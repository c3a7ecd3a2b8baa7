#pragma once

#include "Korvid_StreamRawSink.h"
#include "Korvid_StreamRawWriterOf.h"
#include "Korvid_StreamRawWriting.h"

#include <memory>

namespace Korvid {

// Typed writer of the raw layout onto a byte sink; the sink's errors pass
// through unchanged.
class StreamRawWriter : public StreamRawWriterOf<StreamRawSink, StreamWriting> {
public:
    explicit StreamRawWriter(std::shared_ptr<StreamRawWriting> sink);

    static std::shared_ptr<StreamRawWriter> make(std::shared_ptr<StreamRawWriting> sink);
};

} // namespace Korvid
