// Writes the portable little-endian layout onto a byte sink.
#include "Korvid_StreamBinaryWriter.h"

namespace Korvid {

StreamBinaryWriter::StreamBinaryWriter(std::shared_ptr<StreamRawWriting> sink, bool swap)
    : StreamBinaryWriterOf(StreamRawSink(std::move(sink)), swap) {}

std::shared_ptr<StreamBinaryWriter> StreamBinaryWriter::make(std::shared_ptr<StreamRawWriting> sink) {
    return std::make_shared<StreamBinaryWriter>(std::move(sink), StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
