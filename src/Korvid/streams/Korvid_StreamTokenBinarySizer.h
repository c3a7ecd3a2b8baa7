#pragma once

#include "Korvid_StreamSizerOf.h"
#include "Korvid_StreamTokenBinaryWriterOf.h"

#include <memory>

namespace Korvid {

// Encoded sizes of the token-binary layout: each with its token, an array
// with its framing.
class StreamTokenBinarySizer : public StreamSizerOf<StreamTokenBinaryWriterOf> {
public:
    static std::shared_ptr<StreamTokenBinarySizer> make() { return std::make_shared<StreamTokenBinarySizer>(); }
};

} // namespace Korvid
