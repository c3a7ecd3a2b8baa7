#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>

namespace Korvid {

class Definitions;
class Type;

// A type read back from a Blob of the chosen codec.
class TypeDecoder {
public:
    // The type at the start of `blob`; bytes after it are not examined.
    static std::shared_ptr<Type> decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                                        const std::shared_ptr<Definitions>& definitions);
};

} // namespace Korvid
