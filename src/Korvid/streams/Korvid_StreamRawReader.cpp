// Typed reader of the raw layout over a byte source.
#include "Korvid_StreamRawReader.h"

namespace Korvid {

StreamRawReader::StreamRawReader(std::shared_ptr<StreamRawReading> source)
    : StreamRawReaderOf(StreamRawSource(std::move(source))) {}

std::shared_ptr<StreamRawReader> StreamRawReader::make(std::shared_ptr<StreamRawReading> source) {
    return std::make_shared<StreamRawReader>(std::move(source));
}

} // namespace Korvid
