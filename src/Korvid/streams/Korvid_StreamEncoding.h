#pragma once

#include "Korvid_StreamWriting.h"

namespace Korvid {

// A StreamWriting that fills a Blob of its own and is ended once.
class StreamEncoding : public StreamWriting {
public:
    virtual Blob endEncoding() = 0;
    virtual bool isEnded() const = 0;
    // Room for `count` more bytes, so that a writer that knows how much is
    // coming spares the copies of growing into it. Writes nothing.
    virtual void reserve(uint64_t count) = 0;
};

} // namespace Korvid
