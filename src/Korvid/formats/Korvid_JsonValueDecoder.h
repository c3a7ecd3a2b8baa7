#pragma once

#include "Korvid_Blob.h"
#include "Korvid_UUId.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Definitions;
class Type;
class TypeConcept;
class TypeStructure;
class Value;

// Reads a value of a known type back from the JSON form the encoder writes,
// given as JSON text or as a BSON document. Declared types named inside the
// document (the types of any and variant values, key concepts) are looked up
// in the registry. Every refusal names the place in the document as a path
// text ("$" at the root, else like "points[3].x"). One decoder per call.
class JsonValueDecoder {
public:
    // How deep values, held values and type objects may nest; documents, not
    // only types, decide the depth through any and variant values.
    static constexpr uint64_t maximumDepth = 256;

    static std::shared_ptr<Value> json_decode(const std::string& text, const std::shared_ptr<Type>& type,
                                              const std::shared_ptr<Definitions>& definitions);
    static std::shared_ptr<Value> bson_decode(const Blob& bytes, const std::shared_ptr<TypeStructure>& type,
                                              const std::shared_ptr<Definitions>& definitions);

    JsonValueDecoder(const JsonValueDecoder&) = delete;
    JsonValueDecoder& operator=(const JsonValueDecoder&) = delete;

private:
    // Removes the path element it added on every way out.
    class PathGuard {
    public:
        explicit PathGuard(std::vector<std::string>& path) : _path(path) {}
        ~PathGuard() { _path.pop_back(); }
        PathGuard(const PathGuard&) = delete;
        PathGuard& operator=(const PathGuard&) = delete;

    private:
        std::vector<std::string>& _path;
    };

    explicit JsonValueDecoder(std::shared_ptr<Definitions> definitions);

    std::string pathText() const;
    std::string memberPath(const std::string& key) const;
    [[nodiscard]] PathGuard pushIndex(uint64_t index);
    [[nodiscard]] PathGuard pushKey(const std::string& key);

    std::shared_ptr<Value> decodeValue(const nlohmann::json& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeTuple(const nlohmann::json& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeXArray(const nlohmann::json& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeAny(const nlohmann::json& node);
    std::shared_ptr<Value> decodeVariant(const nlohmann::json& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeEnumeration(const nlohmann::json& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeStructure(const nlohmann::json& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeKey(const nlohmann::json& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<TypeConcept> decodeKeyConcept(const nlohmann::json& node);

    std::shared_ptr<Type> decodeType(const nlohmann::json& node);
    std::shared_ptr<Type> decodeElementType(const nlohmann::json& node);
    std::vector<std::shared_ptr<Type>> decodeTypes(const nlohmann::json& node);

    const nlohmann::json& member(const nlohmann::json& node, const std::string& key) const;
    const nlohmann::json& memberObject(const nlohmann::json& node, const std::string& key) const;
    uint64_t memberUInt64(const nlohmann::json& node, const std::string& key) const;
    UUId memberRuntimeId(const nlohmann::json& node) const;

    uint64_t asUInt64(const nlohmann::json& node, const std::string& context) const;
    int64_t asInt64(const nlohmann::json& node) const;
    double asDouble(const nlohmann::json& node) const;
    std::string asString(const nlohmann::json& node) const;
    void expectArray(const nlohmann::json& node) const;
    void expectArraySize(const nlohmann::json& node, uint64_t count) const;

    std::shared_ptr<Definitions> _definitions;
    std::vector<std::string> _path;
    uint64_t _depth = 0;
};

} // namespace Korvid
