#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>

namespace Korvid {

class Definitions;
class Type;
class Value;

// A value of a given type read back from a Blob of the chosen codec.
class ValueDecoder {
public:
    // The value at the start of `blob`; bytes after it are ignored. The
    // result shares nothing with `blob`, packed vectors included.
    static std::shared_ptr<Value> decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                                         const std::shared_ptr<Type>& type,
                                         const std::shared_ptr<Definitions>& definitions, bool packSized);
};

} // namespace Korvid
