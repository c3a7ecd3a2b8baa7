#pragma once

#include "Korvid_StreamGatherSink.h"
#include "Korvid_StreamGathering.h"

#include <cstdint>
#include <vector>

namespace Korvid {

// A gatherer of the layout `WriterOf` (as StreamBinaryWriterOf): the codec's
// bytes, its large blobs left in place.
template <template <class, class> class WriterOf>
class StreamGathererOf final : public WriterOf<StreamGatherSink, StreamGathering> {
    using Writer = WriterOf<StreamGatherSink, StreamGathering>;

public:
    using Writer::Writer;

    const std::vector<StreamGathering::Part>& finish() override { return this->sink().finish(); }
    uint64_t size() const override { return this->sink().size(); }

    void writeBlob(const Blob& value) override {
        if (&value != this->_lentFor) {
            Writer::writeBlob(value);
            return;
        }
        this->writeBlobHeader(this->_lentSize);
        if (this->_lentSize != 0)
            this->sink().putBlob(this->_lentBytes, this->_lentSize);
    }
};

} // namespace Korvid
