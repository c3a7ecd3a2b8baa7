#pragma once

#include "Korvid_Blob.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class JsonNode;
class KTLAttachment;
class KTLAttachmentFunctionPool;
class KTLClub;
class KTLConcept;
class KTLDefinitions;
class KTLEnumeration;
class KTLFunctionPool;
class KTLFunctionPrototype;
class KTLLiteral;
class KTLStructure;
class KTLType;
class KTLTypeReference;

// Reads the JSON form of KTL definitions (JsonKTLDefinitionsEncoder), given
// as JSON text or as BSON, into a new KTLDefinitions. One walk serves both:
// it checks that every member it needs is there with its kind, checks names,
// documentation, uuids, kind and domain names and literal texts, and builds
// the model; it does not resolve references. The first fault ends the
// decode; its message names the place as a path ("$", concepts[0].name).
class JsonKTLDefinitionsDecoder {
public:
    static std::shared_ptr<KTLDefinitions> json_decode(const std::string& text);
    static std::shared_ptr<KTLDefinitions> bson_decode(const Blob& bytes);

    JsonKTLDefinitionsDecoder(const JsonKTLDefinitionsDecoder&) = delete;
    JsonKTLDefinitionsDecoder& operator=(const JsonKTLDefinitionsDecoder&) = delete;

private:
    // One step of the path: a member name (a constant of the vocabulary), or
    // an array index when `key` is null.
    struct PathStep {
        const std::string* key;
        uint64_t index;
    };

    // Removes the step it added on every way out.
    class PathScope {
    public:
        explicit PathScope(std::vector<PathStep>& path) : _path(path) {}
        ~PathScope() { _path.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        std::vector<PathStep>& _path;
    };

    JsonKTLDefinitionsDecoder() = default;

    std::string pathText() const;
    std::string memberPathText(const std::string& member) const;
    [[nodiscard]] PathScope enter(const std::string& member);
    [[nodiscard]] PathScope enter(uint64_t index);

    std::shared_ptr<KTLDefinitions> decodeDocument(const JsonNode& node);
    std::shared_ptr<KTLConcept> decodeConcept(const JsonNode& node);
    std::shared_ptr<KTLClub> decodeClub(const JsonNode& node);
    std::shared_ptr<KTLEnumeration> decodeEnumeration(const JsonNode& node);
    std::shared_ptr<KTLStructure> decodeStructure(const JsonNode& node);
    std::shared_ptr<KTLAttachment> decodeAttachment(const JsonNode& node);
    std::shared_ptr<KTLFunctionPool> decodeFunctionPool(const JsonNode& node);
    std::shared_ptr<KTLAttachmentFunctionPool> decodeAttachmentFunctionPool(const JsonNode& node);
    std::shared_ptr<KTLFunctionPrototype> decodePrototype(const JsonNode& node);
    std::shared_ptr<KTLTypeReference> decodeTypeReference(const JsonNode& node);
    std::shared_ptr<KTLType> decodeType(const JsonNode& node);
    std::shared_ptr<KTLLiteral> decodeLiteral(const JsonNode& node);

    // Decodes the elements of an array member, each under its index.
    template <class Decode>
    auto decodeElements(const JsonNode& node, const std::string& member, const Decode& decode);
    // Decodes an object member under its name.
    template <class Decode>
    auto decodeObjectMember(const JsonNode& node, const std::string& member, const Decode& decode);

    JsonNode member(const JsonNode& node, const std::string& name) const;
    JsonNode arrayMember(const JsonNode& node, const std::string& name) const;
    JsonNode objectMember(const JsonNode& node, const std::string& name) const;
    const std::string& stringMember(const JsonNode& node, const std::string& name) const;
    bool booleanMember(const JsonNode& node, const std::string& name) const;
    // A count (size, columns, rows): a JSON integer that is not negative.
    uint64_t integerMember(const JsonNode& node, const std::string& name) const;
    UUId uuidMember(const JsonNode& node, const std::string& name) const;
    std::string decodeNameSpaceName(const JsonNode& node) const;
    std::string decodeName(const JsonNode& node) const;
    std::string decodeDocumentation(const JsonNode& node) const;
    TypeName decodeTypeName(const JsonNode& node) const;

    std::vector<PathStep> _path;
    uint64_t _depth = 0;
};

} // namespace Korvid
