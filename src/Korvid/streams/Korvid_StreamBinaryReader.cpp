// Reads the portable little-endian layout from a byte source.
#include "Korvid_StreamBinaryReader.h"

namespace Korvid {

StreamBinaryReader::StreamBinaryReader(std::shared_ptr<StreamRawReading> source, bool swap)
    : StreamBinaryReaderOf(StreamRawSource(std::move(source)), swap) {}

std::shared_ptr<StreamBinaryReader> StreamBinaryReader::make(std::shared_ptr<StreamRawReading> source) {
    return std::make_shared<StreamBinaryReader>(std::move(source), StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
