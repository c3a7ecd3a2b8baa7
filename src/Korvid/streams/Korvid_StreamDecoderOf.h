#pragma once

#include "Korvid_StreamBlobSource.h"
#include "Korvid_StreamDecoding.h"

#include <cstdint>

namespace Korvid {

// A decoder of the layout `ReaderOf` (as StreamBinaryReaderOf): its reader
// over a caller's Blob, with the offset the blob source keeps.
template <template <class, class> class ReaderOf>
class StreamDecoderOf : public ReaderOf<StreamBlobSource, StreamDecoding> {
    using Reader = ReaderOf<StreamBlobSource, StreamDecoding>;

public:
    using Reader::Reader;

    const Blob& blob() const final { return this->source().blob(); }
    bool hasMore() const final { return this->source().hasMore(); }
    uint64_t offset() const final { return this->source().offset(); }
    void setOffset(uint64_t offset) override { this->source().setOffset(offset); }
    void rewind() final { this->source().rewind(); }
};

} // namespace Korvid
