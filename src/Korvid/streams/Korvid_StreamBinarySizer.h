#pragma once

#include "Korvid_StreamBinaryWriterOf.h"
#include "Korvid_StreamSizerOf.h"

#include <memory>

namespace Korvid {

// Encoded sizes of the binary layout.
class StreamBinarySizer : public StreamSizerOf<StreamBinaryWriterOf> {
public:
    static std::shared_ptr<StreamBinarySizer> make() { return std::make_shared<StreamBinarySizer>(); }
};

} // namespace Korvid
