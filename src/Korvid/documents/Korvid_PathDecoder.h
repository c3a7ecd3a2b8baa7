#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>

namespace Korvid {

class Definitions;
class Path;

// The path at the start of a blob written by PathEncoder with the same
// codec; bytes after it are ignored.
class PathDecoder {
public:
    static std::shared_ptr<Path> decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                                        const std::shared_ptr<Definitions>& definitions);
};

} // namespace Korvid
