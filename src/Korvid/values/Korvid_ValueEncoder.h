#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>

namespace Korvid {

class Value;

// A value in its stream layout as a Blob of the chosen codec.
class ValueEncoder {
public:
    static Blob encode(const std::shared_ptr<Value>& value, const std::shared_ptr<StreamCodecInstancing>& codec);
};

} // namespace Korvid
