// Typed writer of the raw layout onto a byte sink.
#include "Korvid_StreamRawWriter.h"

namespace Korvid {

StreamRawWriter::StreamRawWriter(std::shared_ptr<StreamRawWriting> sink)
    : StreamRawWriterOf(StreamRawSink(std::move(sink))) {}

std::shared_ptr<StreamRawWriter> StreamRawWriter::make(std::shared_ptr<StreamRawWriting> sink) {
    return std::make_shared<StreamRawWriter>(std::move(sink));
}

} // namespace Korvid
