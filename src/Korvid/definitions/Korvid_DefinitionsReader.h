#pragma once

#include "Korvid_StreamReading.h"

#include <cstdint>
#include <memory>

namespace Korvid {

class Attachment;
class Definitions;
class Type;
class TypeClub;
class TypeConcept;
class TypeEnumeration;
class TypeStructure;

// Rebuilds a registry from the layout DefinitionsWriter produces, through the
// registry's own create operations, and checks each declaration's runtime id
// against the one stored. A declaration already read resolves through the
// registry being built. One reader serves one call; the registry reaches the
// caller only when the whole layout was read.
class DefinitionsReader {
public:
    explicit DefinitionsReader(StreamReading& stream);

    static std::shared_ptr<Definitions> read(const std::shared_ptr<StreamReading>& stream) { return read(*stream); }
    // The same over a borrowed stream.
    static std::shared_ptr<Definitions> read(StreamReading& stream);

    std::shared_ptr<Type> readType();
    std::shared_ptr<TypeEnumeration> readTypeEnumeration();
    std::shared_ptr<TypeStructure> readTypeStructure();
    std::shared_ptr<TypeConcept> readTypeConcept();
    std::shared_ptr<TypeClub> readTypeClub();
    std::shared_ptr<Attachment> readAttachment();

private:
    StreamReading* _stream;
    std::shared_ptr<Definitions> _definitions;
    // Type records open at once; bounded, as the stream may come from outside.
    uint64_t _depth = 0;
};

} // namespace Korvid
