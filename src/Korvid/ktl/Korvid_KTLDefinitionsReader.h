#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class KTLAttachmentFunctionPool;
class KTLClub;
class KTLDefinitions;
class KTLEnumeration;
class KTLFunctionPool;
class KTLFunctionPrototype;
class KTLLiteral;
class KTLStructureField;
class KTLType;
class KTLTypeReference;
class StreamReading;
enum class KTLLiteralDomain : int32_t;
enum class KTLTypeReferenceDomain : int32_t;

// Reads KTL definitions in the layout KTLDefinitionsWriter writes, from the
// stream's current position; the stream is left just after the last list.
// The layout is outside input: every list reserves at most what the remaining
// bytes can hold, and type expressions and literals nest at most
// `maximumDepth` levels (KTLErrors 4 past that).
class KTLDefinitionsReader {
public:
    static constexpr uint64_t maximumDepth = 256;

    static std::shared_ptr<KTLDefinitions> read(const std::shared_ptr<StreamReading>& stream) { return read(*stream); }
    // The same over a borrowed stream.
    static std::shared_ptr<KTLDefinitions> read(StreamReading& stream);

private:
    explicit KTLDefinitionsReader(StreamReading& stream) : _stream(stream) {}

    std::shared_ptr<KTLDefinitions> readDefinitions();
    std::shared_ptr<KTLClub> readClub();
    std::shared_ptr<KTLEnumeration> readEnumeration();
    std::vector<std::shared_ptr<KTLStructureField>> readStructureFields();
    std::vector<std::shared_ptr<KTLFunctionPool>> readFunctionPools();
    std::vector<std::shared_ptr<KTLAttachmentFunctionPool>> readAttachmentFunctionPools();
    std::shared_ptr<KTLFunctionPrototype> readFunctionPrototype();
    std::shared_ptr<KTLType> readType();
    std::shared_ptr<KTLLiteral> readLiteral();
    std::shared_ptr<KTLTypeReference> readOneTypeReference();
    std::shared_ptr<KTLTypeReference> readReferencePayload();
    KTLTypeReferenceDomain readReferenceDomain();
    KTLLiteralDomain readLiteralDomain();
    // Room for `count` entries, but no more than the remaining bytes could fill.
    uint64_t reservable(uint64_t count) const;

    StreamReading& _stream;
    uint64_t _depth = 0;
};

} // namespace Korvid
