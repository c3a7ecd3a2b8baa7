#pragma once

#include "Korvid_StreamWriting.h"

#include <memory>

namespace Korvid {

class Path;

// Writes a path as one value of type vector<any>: per component an any
// holding the kind as a uint8, then an any holding the component's value.
// Paths so need no layout of their own, and key values carry their types.
class PathWriter {
public:
    static void write(const std::shared_ptr<Path>& path, const std::shared_ptr<StreamWriting>& stream) {
        write(path, *stream);
    }
    // The same over a borrowed stream.
    static void write(const std::shared_ptr<Path>& path, StreamWriting& stream);
};

} // namespace Korvid
