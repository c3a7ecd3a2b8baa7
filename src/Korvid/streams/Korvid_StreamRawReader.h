#pragma once

#include "Korvid_StreamRawReaderOf.h"
#include "Korvid_StreamRawReading.h"
#include "Korvid_StreamRawSource.h"

#include <memory>

namespace Korvid {

// Typed reader of the raw layout over a byte source; the source's errors
// pass through unchanged and the position lives in the source.
class StreamRawReader : public StreamRawReaderOf<StreamRawSource, StreamReading> {
public:
    explicit StreamRawReader(std::shared_ptr<StreamRawReading> source);

    static std::shared_ptr<StreamRawReader> make(std::shared_ptr<StreamRawReading> source);
};

} // namespace Korvid
