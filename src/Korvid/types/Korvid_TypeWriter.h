#pragma once

#include "Korvid_StreamWriting.h"

#include <cstdint>
#include <memory>

namespace Korvid {

class Type;

// Writes a type in the type stream layout: the code as a uint8, then by kind
// the nested layouts of its parameters, the counts and sizes as uint64, and
// declared kinds (enum, struct, concept, club) as their runtime id alone.
// Derived types are not written; readers rebuild them. Types nested deeper
// than the reader takes (256 levels) are refused, GeneralErrors 0. One
// writer serves one call.
class TypeWriter {
public:
    explicit TypeWriter(StreamWriting& stream);

    static void write(const std::shared_ptr<Type>& type, const std::shared_ptr<StreamWriting>& stream) {
        write(type, *stream);
    }
    // The same over a borrowed stream.
    static void write(const std::shared_ptr<Type>& type, StreamWriting& stream);

    // The recursive step over one type.
    void writeType(const std::shared_ptr<Type>& type);

private:
    StreamWriting* _stream;
    // The level of the type being written, counted as the reader counts.
    uint64_t _level = 0;
};

} // namespace Korvid
