#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>

namespace Korvid {

class Type;

// A type in its stream layout as a Blob of the chosen codec.
class TypeEncoder {
public:
    // A new Blob holding the layout of `type` and nothing else.
    static Blob encode(const std::shared_ptr<Type>& type, const std::shared_ptr<StreamCodecInstancing>& codec);
};

} // namespace Korvid
