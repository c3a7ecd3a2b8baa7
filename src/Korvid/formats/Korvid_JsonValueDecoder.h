#pragma once

#include "Korvid_Blob.h"
#include "Korvid_TypeCode.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueRun.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueVector.h"
#include "Korvid_WaitCheck.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Korvid {

class Definitions;
class JsonNode;
class Type;
class TypeConcept;
class TypeStructure;
class Value;
class ValueDouble;
class ValueFloat;
class ValueInt16;
class ValueInt32;
class ValueInt64;
class ValueInt8;
class ValueOptional;
class ValueString;
class ValueUInt16;
class ValueUInt32;
class ValueUInt64;
class ValueUInt8;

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
    // One step of the path: a member name, or an array index when `key` is
    // null. The name is not copied: it outlives the step (a field name, a
    // key of the vocabulary, a member name of the document). The text is
    // only made when a message needs it.
    struct PathStep {
        const std::string* key;
        uint64_t index;
    };

    // Removes the path element it added on every way out.
    class PathGuard {
    public:
        explicit PathGuard(std::vector<PathStep>& path) : _path(path) {}
        ~PathGuard() { _path.pop_back(); }
        PathGuard(const PathGuard&) = delete;
        PathGuard& operator=(const PathGuard&) = delete;

    private:
        std::vector<PathStep>& _path;
    };

    explicit JsonValueDecoder(std::shared_ptr<Definitions> definitions);

    std::string pathText() const;
    std::string memberPath(const std::string& key) const;
    [[nodiscard]] PathGuard pushIndex(uint64_t index);
    [[nodiscard]] PathGuard pushKey(const std::string& key);
    // The last step, an index, moved on to `index` in place. Every step
    // into or along the document counts for the thread's WaitCheck.
    void stepTo(uint64_t index) {
        _path.back().index = index;
        _countdown.count();
    }

    std::shared_ptr<Value> decodeValue(const JsonNode& node, const std::shared_ptr<Type>& type);
    // The payload of a value of a number kind, with its refusals.
    template <TypeCode Code>
    auto payloadOf(const JsonNode& node) const;
    // The first elements of a vector of numbers or strings, read in order,
    // then made in the decoder's runs (see ValueScalar::makeRun); how many. Numbers are
    // all taken or refused; strings up to the first one the value refuses.
    uint64_t appendRuns(const JsonNode& node, const std::shared_ptr<Type>& elementType,
                        std::vector<std::shared_ptr<Value>>& elements);
    template <class Kind, TypeCode Code>
    uint64_t appendRun(const JsonNode& node, std::vector<std::shared_ptr<Value>>& elements);
    uint64_t appendStrings(const JsonNode& node, std::vector<std::shared_ptr<Value>>& elements);
    std::shared_ptr<Value> decodeTuple(const JsonNode& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeXArray(const JsonNode& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeAny(const JsonNode& node);
    std::shared_ptr<Value> decodeVariant(const JsonNode& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeEnumeration(const JsonNode& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeStructure(const JsonNode& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeKey(const JsonNode& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<TypeConcept> decodeKeyConcept(const JsonNode& node);

    std::shared_ptr<Type> decodeType(const JsonNode& node);
    std::shared_ptr<Type> decodeElementType(const JsonNode& node);
    std::vector<std::shared_ptr<Type>> decodeTypes(const JsonNode& node);

    JsonNode member(const JsonNode& node, const std::string& key) const;
    JsonNode memberObject(const JsonNode& node, const std::string& key) const;
    uint64_t memberUInt64(const JsonNode& node, const std::string& key) const;
    UUId memberRuntimeId(const JsonNode& node) const;

    // The context of a refusal is the path, or the path to the member `key`
    // when one is given.
    uint64_t asUInt64(const JsonNode& node, const std::string* key) const;
    // The narrower kinds: the range check first, the path text only for a
    // refusal.
    template <class Narrow>
    auto narrowed(Narrow narrow, uint64_t value, uint64_t largest) const;
    template <class Narrow>
    auto narrowed(Narrow narrow, int64_t value, int64_t smallest, int64_t largest) const;
    int64_t asInt64(const JsonNode& node) const;
    double asDouble(const JsonNode& node) const;
    std::string asString(const JsonNode& node) const;
    void expectArray(const JsonNode& node) const;
    void expectArraySize(const JsonNode& node, uint64_t count) const;

    std::shared_ptr<Definitions> _definitions;
    std::vector<PathStep> _path;
    // The members found for the fields of the structures being read, one
    // run per structure, the innermost last.
    std::vector<JsonNode> _members;
    // Their field values, the same way.
    std::vector<std::shared_ptr<Value>> _fieldValues;
    // What the runs of values are made of.
    std::vector<std::string> _texts;
    std::tuple<std::vector<uint8_t>, std::vector<uint16_t>, std::vector<uint32_t>, std::vector<uint64_t>,
               std::vector<int8_t>, std::vector<int16_t>, std::vector<int32_t>, std::vector<int64_t>,
               std::vector<float>, std::vector<double>>
        _payloads;
    // The runs the numbers and strings of the document are made in, shared
    // by its short vectors and lone values.
    std::tuple<ValueRun<ValueUInt8>, ValueRun<ValueUInt16>, ValueRun<ValueUInt32>, ValueRun<ValueUInt64>,
               ValueRun<ValueInt8>, ValueRun<ValueInt16>, ValueRun<ValueInt32>, ValueRun<ValueInt64>,
               ValueRun<ValueFloat>, ValueRun<ValueDouble>>
        _runs;
    ValueRun<ValueString> _stringRun;
    // And those of its containers of few parts.
    ValueRun<ValueOptional> _optionalRun;
    ValueStructure::Runs _structureRuns;
    ValueVector::Runs _vectorRuns;
    uint64_t _depth = 0;
    // The document's strings are known to be UTF-8.
    bool _textIsUTF8 = false;
    WaitCheck::Countdown _countdown;
};

} // namespace Korvid
