#pragma once

#include "Korvid_StreamWriting.h"

namespace Korvid {

// A StreamWriting that fills a Blob of its own and is ended once.
class StreamEncoding : public StreamWriting {
public:
    virtual Blob endEncoding() = 0;
    virtual bool isEnded() const = 0;
};

} // namespace Korvid
