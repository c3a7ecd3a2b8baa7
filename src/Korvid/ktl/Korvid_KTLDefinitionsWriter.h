#pragma once

#include <cstdint>
#include <memory>

namespace Korvid {

class KTLDefinitions;
class KTLLiteral;
class KTLType;
class KTLTypeReference;
class StreamWriting;
class TypeName;
enum class KTLLiteralDomain : int32_t;
enum class KTLTypeReferenceDomain : int32_t;

// Writes KTL definitions in their stream layout: seven counted lists of
// records, type expressions by a kind byte (0 key ... 10 reference), literals
// by a tag (0 list, 1 value). It neither ends nor flushes the stream; after a
// failure the stream holds a partial encoding.
class KTLDefinitionsWriter {
public:
    static void write(const std::shared_ptr<KTLDefinitions>& definitions, const std::shared_ptr<StreamWriting>& stream) {
        write(definitions, *stream);
    }
    // The same over a borrowed stream.
    static void write(const std::shared_ptr<KTLDefinitions>& definitions, StreamWriting& stream);

private:
    explicit KTLDefinitionsWriter(StreamWriting& stream) : _stream(stream) {}

    void writeDefinitions(const KTLDefinitions& definitions);
    void writeTypeName(const TypeName& typeName);
    void writeTypeReference(const KTLTypeReference& reference);
    void writeType(const std::shared_ptr<KTLType>& type);
    void writeLiteralBase(const std::shared_ptr<KTLLiteral>& literal);
    uint8_t valueReferenceDomain(KTLTypeReferenceDomain domain) const;
    uint8_t valueLiteralDomain(KTLLiteralDomain domain) const;

    StreamWriting& _stream;
};

} // namespace Korvid
