// Writes the token-binary layout onto a byte sink.
#include "Korvid_StreamTokenBinaryWriter.h"

namespace Korvid {

StreamTokenBinaryWriter::StreamTokenBinaryWriter(std::shared_ptr<StreamRawWriting> sink, bool swap)
    : StreamTokenBinaryWriterOf(StreamRawSink(std::move(sink)), swap) {}

std::shared_ptr<StreamTokenBinaryWriter> StreamTokenBinaryWriter::make(std::shared_ptr<StreamRawWriting> sink) {
    return std::make_shared<StreamTokenBinaryWriter>(std::move(sink), StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
