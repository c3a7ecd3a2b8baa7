#pragma once

#include "Korvid_StreamReading.h"

#include <memory>

namespace Korvid {

class Definitions;
class Path;

// Reads a path written by PathWriter from the stream's current place. The
// definitions resolve the declared types that key values may have. Bytes
// after the path are left unread.
class PathReader {
public:
    static std::shared_ptr<Path> read(const std::shared_ptr<StreamReading>& stream,
                                      const std::shared_ptr<Definitions>& definitions) {
        return read(*stream, definitions);
    }
    // The same over a borrowed stream.
    static std::shared_ptr<Path> read(StreamReading& stream,
                                      const std::shared_ptr<Definitions>& definitions);
};

} // namespace Korvid
