#pragma once

#include "Korvid_StreamCodecInstancing.h"

#include <memory>
#include <string>

namespace Korvid {

// Resolves one of the three process-wide codecs by its exact registry name.
class Codec {
public:
    Codec() = delete;

    // Empty for a name that is none of the three.
    static std::shared_ptr<StreamCodecInstancing> query(const std::string& name);
    // Raises "CodecErrors" code 0 for a name that is none of the three.
    static std::shared_ptr<StreamCodecInstancing> check(const std::string& name);
    // Whether the codec of that name writes an array of numbers as the
    // numbers' own encodings one after the other, with nothing around
    // them, so that one array write gives the bytes of as many scalar
    // writes: true for "StreamBinary" and "StreamRaw".
    static bool writesArraysAsElements(const std::string& name);
    // Whether the codec of that name encodes each number as its bytes lie
    // in this host's memory, nothing added: true for "StreamRaw", and for
    // "StreamBinary" on a little-endian host.
    static bool holdsNumbersAsInMemory(const std::string& name);
};

} // namespace Korvid
