#pragma once

#include "Korvid_StreamWriting.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace Korvid {

class Definitions;
class NameSpace;
class Type;
class TypeName;

// Writes a whole registry: the counted declared types (in the registry's list
// order), then the counted attachments. A declared type is its runtime id,
// followed by its declaration the first time the id occurs in the layout.
// One writer serves one call.
class DefinitionsWriter {
public:
    DefinitionsWriter(StreamWriting& stream, std::shared_ptr<Definitions> definitions);

    static void write(const std::shared_ptr<Definitions>& definitions, const std::shared_ptr<StreamWriting>& stream) {
        write(definitions, *stream);
    }
    // The same over a borrowed stream.
    static void write(const std::shared_ptr<Definitions>& definitions, StreamWriting& stream);

    // The type record of one type, declarations included at first occurrence.
    void writeType(const std::shared_ptr<Type>& type);

private:
    void writeAll();
    void writeHead(const TypeName& typeName, const std::string& documentation);

    StreamWriting* _stream;
    std::shared_ptr<Definitions> _definitions;
    // The declarations whose body is in the layout already.
    std::unordered_set<UUId> _written;
};

} // namespace Korvid
