#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>

namespace Korvid {

class Path;

// A blob holding exactly one path, in the caller's codec.
class PathEncoder {
public:
    static Blob encode(const std::shared_ptr<Path>& path, const std::shared_ptr<StreamCodecInstancing>& codec);
};

} // namespace Korvid
