#pragma once

#include "Korvid_StreamReading.h"
#include "Korvid_TypeCode.h"
#include "Korvid_WalkLevel.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Korvid {

class Definitions;
class Type;

// Reads a type back from the type stream layout that TypeWriter writes.
// Declared kinds come as runtime ids and are resolved in the registry;
// every constructed kind is rebuilt through its make, so whatever make
// refuses is refused when read. One reader serves one call.
class TypeReader {
public:
    // How deeply the readers of outside input (types, values, definitions)
    // let layouts nest before they give up with an Error; a stream a few
    // bytes per level long must not exhaust the call stack.
    static constexpr uint64_t maximumDepth = WalkLevel::maximumLevels;

    TypeReader(StreamReading& streamReading, const std::shared_ptr<Definitions>& definitions);

    // One layout from the current position; the stream is left just after it.
    static std::shared_ptr<Type> read(const std::shared_ptr<StreamReading>& stream,
                                      const std::shared_ptr<Definitions>& definitions) {
        return read(*stream, definitions);
    }
    // The same over a borrowed stream.
    static std::shared_ptr<Type> read(StreamReading& stream,
                                      const std::shared_ptr<Definitions>& definitions);

    // The recursive step over one type.
    std::shared_ptr<Type> readType();

    // A keyword type, or one of the kinds built from other types (vec, mat,
    // tuple, optional, vector, set, map, xarray, variant, key) with its parts
    // read through `readNested`; null for the declared kinds. Shared with the
    // definitions reader, which reads declared types its own way.
    static std::shared_ptr<Type> readUndeclared(TypeCode code, StreamReading& stream,
                                                const std::function<std::shared_ptr<Type>()>& readNested);

private:

    StreamReading* _streamReading;
    const std::shared_ptr<Definitions>& _definitions;
    uint64_t _depth = 0;
};

} // namespace Korvid
