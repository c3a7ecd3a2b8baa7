#pragma once

#include "Korvid_StreamRawWriterOf.h"
#include "Korvid_StreamSizerOf.h"

#include <memory>

namespace Korvid {

// Encoded sizes of the raw layout (the same as the binary layout's).
class StreamRawSizer : public StreamSizerOf<StreamRawWriterOf> {
public:
    static std::shared_ptr<StreamRawSizer> make() { return std::make_shared<StreamRawSizer>(); }
};

} // namespace Korvid
