// Reads the token-binary layout from a byte source, checking each value's token first.
#include "Korvid_StreamTokenBinaryReader.h"

namespace Korvid {

namespace {
const std::string& componentInStreamTokenBinaryReader() {
    static const std::string name = "Korvid.StreamTokenBinaryReader";
    return name;
}
} // namespace

StreamTokenBinaryReader::StreamTokenBinaryReader(std::shared_ptr<StreamRawReading> source, bool swap)
    : StreamTokenBinaryReaderOf(StreamRawSource(std::move(source)), swap, componentInStreamTokenBinaryReader()) {}

std::shared_ptr<StreamTokenBinaryReader> StreamTokenBinaryReader::make(std::shared_ptr<StreamRawReading> source) {
    return std::make_shared<StreamTokenBinaryReader>(std::move(source), StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
