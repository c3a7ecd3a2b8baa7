// Reads a value of a known type back from the encoder's JSON form, as JSON text or a BSON document.
#include "Korvid_JsonValueDecoder.h"

#include "Korvid_Base64.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Definitions.h"
#include "Korvid_DepthGuard.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_JsonKeys.h"
#include "Korvid_JsonNode.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_JsonScratch.h"
#include "Korvid_JsonTapeReader.h"
#include "Korvid_JsonValueDecoderErrors.h"
#include "Korvid_NumericParser.h"
#include "Korvid_NumericParserErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypePrimitive.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVectorStoreGeneric.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_ValueXArrayLayout.h"
#include "Korvid_ValueVisit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <utility>

namespace Korvid {

namespace {
// Passed as the source name to the errors raised here, to the wait countdown, to the depth guards
// and to the budget draws.
const std::string kJsonValueDecoderComponent = "Korvid.JsonValueDecoder";

// BSON documents may nest deeper than the values they hold: each held value
// takes an object for itself and one for its type.
constexpr uint64_t kMaximumBsonDepth = 2 * JsonValueDecoder::maximumDepth + 2;

// Whether a container whose members are of `type` may be made in a run. A run
// lives while any of its objects does: a container in it that held, however
// deep, another object of the same run would keep the run, and itself, alive
// for ever. Members that hold no values never lead back to a run.
bool inRuns(const Type& type) { return !Value::holdsValues(type.typeCode()); }

// Cuts a vector back to the size it had, on every way out.
template <class Vector>
class ShrinkGuard {
public:
    // Used on `_members` and `_fieldValues`, which nested structures share as stacks: a structure
    // notes the size it finds, adds its own slots past it, and the guard drops them on return or
    // on an exception. The vector must not be shorter than `size` when the guard ends, or `resize`
    // would add elements instead of cutting.
    ShrinkGuard(Vector& vector, size_t size) : _vector(vector), _size(size) {}
    ~ShrinkGuard() { _vector.resize(_size); }
    // A guard stands for one cut of one vector; a copy would cut a second time, at a moment when
    // an enclosing structure may have added slots of its own.
    ShrinkGuard(const ShrinkGuard&) = delete;
    ShrinkGuard& operator=(const ShrinkGuard&) = delete;

private:
    Vector& _vector;
    const size_t _size;
};

} // namespace

// One decoder serves one document: the path, the depth, the runs and the reused buffers gather
// over the whole recursion, and a single countdown counts the steps of all of it.
JsonValueDecoder::JsonValueDecoder(std::shared_ptr<Definitions> definitions)
    : _definitions(std::move(definitions)), _countdown(kJsonValueDecoderComponent, "decodeValue") {}

std::shared_ptr<Value> JsonValueDecoder::json_decode(const std::string& text, const std::shared_ptr<Type>& type,
                                                     const std::shared_ptr<Definitions>& definitions) {
    // Opened before any work and kept to the end of the call, so that the draw `decodeStructure`
    // makes for left-out fields is held against the length of this text.
    const DecodeBudget::Scope budget(text.size());
    JsonValueDecoder decoder(definitions);
    // Both readers of JSON text refuse strings that are not UTF-8.
    decoder._textIsUTF8 = true;
    // Has to outlive the decoding: the nodes handed to `decodeValue` are views onto this tape, not
    // copies of it.
    JsonScratch<JsonTape, JsonTapeReader::Room> room(JsonTapeReader::keptEntries);
    // The reserve below is a guess at the entries, not a bound. A text of 4000 bytes gets room for
    // 1001, while the 13 bytes of "[1,2,3,4,5,6]" get room for 4 and need 7, one for the array and
    // one per number, so the tape still has to be able to grow.
    JsonTape& document = room.get();
    // Room that is never written costs no page; growing past it costs a copy.
    document.entries.reserve(text.size() / 4 + 1);
    // The order of the handlers matters: `std::bad_alloc` derives from `std::exception`, so
    // without its own handler ahead of the last one, running out of memory would be reported as a
    // malformed document. The decoding itself stays outside the `try`, so its errors keep their
    // own kind and path.
    try {
        JsonTapeReader::readJson(text, document);
    } catch (const Error& e) {
        throw JsonValueDecoderErrors::malformedDocument(kJsonValueDecoderComponent, "json_decode", e.what());
    } catch (const std::bad_alloc&) {
        // No fault of the document's.
        throw;
    } catch (const std::exception& e) {
        throw JsonValueDecoderErrors::malformedDocument(kJsonValueDecoderComponent, "json_decode", e.what());
    }
    // Entry 0 of the tape is the root value. From here on the expected type leads and the text is
    // checked against it.
    return decoder.decodeValue(JsonNode(document, 0), type);
}

// Takes a structure type because a BSON document is an object at its top. The steps mirror
// `json_decode`, with the nesting measured in front; `_textIsUTF8` is not set here, so
// `appendStrings` tests the strings of a BSON document itself.
std::shared_ptr<Value> JsonValueDecoder::bson_decode(const Blob& bytes, const std::shared_ptr<TypeStructure>& type,
                                                     const std::shared_ptr<Definitions>& definitions) {
    const DecodeBudget::Scope budget(bytes.size());
    JsonValueDecoder decoder(definitions);
    // Anything the nesting walk cannot follow is refused here already.
    std::string reason;
    // Has to come before `readBson`, whose recursion follows the nesting of the bytes:
    // `decodeValue` has a depth bound of its own, but it starts only once the tape is complete.
    // Both refusals, too deep and unfollowable, end as a malformed document with the reason the
    // walk gave.
    if (JsonTapeReader::measureBson(bytes, kMaximumBsonDepth, reason) != JsonTapeReader::BsonShape::Fits)
        throw JsonValueDecoderErrors::malformedDocument(kJsonValueDecoderComponent, "bson_decode", reason);
    JsonScratch<JsonTape, JsonTapeReader::Room> room(JsonTapeReader::keptEntries);
    JsonTape& document = room.get();
    // As for text: growing a large tape would move it whole, a long step
    // that a stop could not end.
    document.entries.reserve(bytes.size() / 8 + 1);
    try {
        JsonTapeReader::readBson(bytes, document);
    } catch (const Error& e) {
        throw JsonValueDecoderErrors::malformedDocument(kJsonValueDecoderComponent, "bson_decode", e.what());
    } catch (const std::bad_alloc&) {
        // No fault of the document's.
        throw;
    } catch (const std::exception& e) {
        throw JsonValueDecoderErrors::malformedDocument(kJsonValueDecoderComponent, "bson_decode", e.what());
    }
    return decoder.decodeValue(JsonNode(document, 0), type);
}

// Joins the steps from the outermost in: the key "items", the index 3 and the key "name" give
// "items[3].name". A step without a key is an index, and a step that starts with a bracket is
// joined without a dot. The text is built afresh at each call, so the readers below ask for it
// when something is refused, not for each value.
std::string JsonValueDecoder::pathText() const {
    if (_path.empty())
        return "$";
    std::string text;
    for (size_t i = 0; i < _path.size(); ++i) {
        const std::string step = _path[i].key ? *_path[i].key : "[" + std::to_string(_path[i].index) + "]";
        if (i != 0 && (step.empty() || step.front() != '['))
            text += '.';
        text += step;
    }
    return text;
}

// Names a member that has no step on the path yet. At the root it answers the bare key, "size" and
// not "$.size".
std::string JsonValueDecoder::memberPath(const std::string& key) const {
    if (_path.empty())
        return key;
    return pathText() + "." + key;
}

// The step belongs to the path while the returned guard lives, so callers keep the guard in a
// named local; a discarded one would end at once. Loops push index 0 once and then move that
// innermost step with `stepTo`, instead of pushing anew for each element.
JsonValueDecoder::PathGuard JsonValueDecoder::pushIndex(uint64_t index) {
    _path.push_back(PathStep{nullptr, index});
    _countdown.count();
    return PathGuard(_path);
}

// Stores the address of `key`, not a copy, so the string must outlive the guard. The callers pass
// the `JsonKeys` names, field names held by the type, or a member name bound for the turn of the
// loop.
JsonValueDecoder::PathGuard JsonValueDecoder::pushKey(const std::string& key) {
    _path.push_back(PathStep{&key, 0});
    _countdown.count();
    return PathGuard(_path);
}

// Number readers. No kind takes a number written as a string.

uint64_t JsonValueDecoder::asUInt64(const JsonNode& node, const std::string* key) const {
    // Tried first, with no path built, since it is the common case: the text scanner lays a whole
    // number without a sign on the tape as unsigned, and one with a minus sign as signed. A float
    // such as 1.0 is neither and ends at the last throw.
    if (node.is_number_unsigned())
        return node.unsignedNumber();
    // `key` is given when the number is a member not yet pushed on the path, so that the message
    // names the member and not just the object around it.
    const std::string context = key ? memberPath(*key) : pathText();
    if (node.is_number_integer()) {
        const auto number = node.signedNumber();
        if (number < 0)
            throw NumericParserErrors::notInRange(kJsonValueDecoderComponent, context, std::to_string(number), "uint64_t");
        return static_cast<uint64_t>(number);
    }
    throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, context, "uint64");
}

template <class Narrow>
auto JsonValueDecoder::narrowed(Narrow narrow, uint64_t value, uint64_t largest) const {
    using Result = decltype(narrow(kJsonValueDecoderComponent, std::string(), value));
    // The range is tested here so that a fitting value costs no path text. For `UInt8`, 255 is
    // cast directly, while 300 goes to `narrow` along with the path. `Result` is taken from the
    // return type of `narrow`; the call inside `decltype` is never run.
    if (value <= largest)
        return static_cast<Result>(value);
    return narrow(kJsonValueDecoderComponent, pathText(), value);
}

template <class Narrow>
auto JsonValueDecoder::narrowed(Narrow narrow, int64_t value, int64_t smallest, int64_t largest) const {
    using Result = decltype(narrow(kJsonValueDecoderComponent, std::string(), value));
    // Both bounds count here: for `Int8`, -128 and 127 are cast directly, while -129 and 128 go to
    // `narrow` with the path.
    if (value >= smallest && value <= largest)
        return static_cast<Result>(value);
    return narrow(kJsonValueDecoderComponent, pathText(), value);
}

int64_t JsonValueDecoder::asInt64(const JsonNode& node) const {
    // Whole numbers without a sign arrive as unsigned, so they need a test against the largest
    // `int64_t` before the cast. 9223372036854775807 passes; 9223372036854775808 falls through to
    // the throw instead of turning negative.
    if (node.is_number_unsigned()) {
        const auto number = node.unsignedNumber();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return static_cast<int64_t>(number);
    } else if (node.is_number_integer()) {
        return node.signedNumber();
    }
    throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "int64");
}

double JsonValueDecoder::asDouble(const JsonNode& node) const {
    // Any kind of number will do, so a whole number written without a fraction is taken for a
    // double too.
    if (!node.is_number())
        throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "double");
    return node.number();
}

std::string JsonValueDecoder::asString(const JsonNode& node) const {
    // Returns a copy that owns its bytes, so `appendStrings` can move it on while the tape stays
    // as it was.
    if (!node.is_string())
        throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "string");
    return std::string(node.string());
}

void JsonValueDecoder::expectArray(const JsonNode& node) const {
    if (!node.is_array())
        throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "array");
}

void JsonValueDecoder::expectArraySize(const JsonNode& node, uint64_t count) const {
    // Callers ask this before they make anything of `count` elements: a type that declares a
    // million elements, met by the text "[1]", is refused at the cost of one comparison.
    if (!node.is_array() || node.size() != count)
        throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "array[" + std::to_string(count) + "]");
}

// Members.

JsonNode JsonValueDecoder::member(const JsonNode& node, const std::string& key) const {
    // A node that is no object and an object without the key are told apart in the error. In both
    // cases the path is that of the object, as the step for `key` is pushed by callers after the
    // lookup.
    if (!node.is_object())
        throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "object");
    const JsonNode found = node.find(key);
    if (!found.found())
        throw JsonValueDecoderErrors::expectedMember(kJsonValueDecoderComponent, pathText(), key);
    return found;
}

JsonNode JsonValueDecoder::memberObject(const JsonNode& node, const std::string& key) const {
    // `member` returns a node by value; binding it to a const reference keeps the temporary alive
    // to the end of the scope. The same form is used throughout the functions below.
    const JsonNode& found = member(node, key);
    if (!found.is_object())
        throw JsonValueDecoderErrors::expectedMemberOfType(kJsonValueDecoderComponent, pathText(), key, "object");
    return found;
}

uint64_t JsonValueDecoder::memberUInt64(const JsonNode& node, const std::string& key) const {
    // Hands the key on, so that a refused number is reported under its own name although no step
    // was pushed for it.
    return asUInt64(member(node, key), &key);
}

UUId JsonValueDecoder::memberRuntimeId(const JsonNode& node) const {
    const JsonNode& found = member(node, JsonKeys::runtimeId);
    if (!found.is_string())
        throw JsonValueDecoderErrors::expectedMemberOfType(kJsonValueDecoderComponent, pathText(), JsonKeys::runtimeId, "string");
    return UUId::parse(std::string(found.string()));
}

// Values.

template <TypeCode Code>
auto JsonValueDecoder::payloadOf(const JsonNode& node) const {
    // The kind is known at compile time, so the branches not taken are dropped and `auto` settles
    // on one return type for each code. Unsigned kinds read through `asUInt64`, which refuses -1
    // as out of range; signed kinds read through `asInt64`. No key is passed, because the path
    // already ends at the value.
    if constexpr (Code == TypeCode::UInt8)
        return narrowed(NumericParser::narrowUInt8, asUInt64(node, nullptr), UINT8_MAX);
    else if constexpr (Code == TypeCode::UInt16)
        return narrowed(NumericParser::narrowUInt16, asUInt64(node, nullptr), UINT16_MAX);
    else if constexpr (Code == TypeCode::UInt32)
        return narrowed(NumericParser::narrowUInt32, asUInt64(node, nullptr), UINT32_MAX);
    else if constexpr (Code == TypeCode::UInt64)
        return asUInt64(node, nullptr);
    else if constexpr (Code == TypeCode::Int8)
        return narrowed(NumericParser::narrowInt8, asInt64(node), INT8_MIN, INT8_MAX);
    else if constexpr (Code == TypeCode::Int16)
        return narrowed(NumericParser::narrowInt16, asInt64(node), INT16_MIN, INT16_MAX);
    else if constexpr (Code == TypeCode::Int32)
        return narrowed(NumericParser::narrowInt32, asInt64(node), INT32_MIN, INT32_MAX);
    else if constexpr (Code == TypeCode::Int64)
        return asInt64(node);
    else if constexpr (Code == TypeCode::Float) {
        // Rounding a double to the nearest float is accepted, so 0.1 loses digits without an
        // error; what the range test sends on is a finite value beyond the largest float, such as
        // 1e39.
        const double number = asDouble(node);
        constexpr double largest = std::numeric_limits<float>::max();
        // NaN and the infinities are passed through as floats. They need tests of their own: a
        // comparison with NaN is false, and an infinity lies outside the range.
        if (std::isnan(number) || std::isinf(number) || (number >= -largest && number <= largest))
            return static_cast<float>(number);
        return NumericParser::narrowFloat(kJsonValueDecoderComponent, pathText(), number);
    } else {
        static_assert(Code == TypeCode::Double);
        return asDouble(node);
    }
}

template <class Kind, TypeCode Code>
uint64_t JsonValueDecoder::appendRun(const JsonNode& node, std::vector<std::shared_ptr<Value>>& elements) {
    // Reading a payload never reaches another run, so the room of the
    // payloads can serve every run of the call.
    auto& payloads = std::get<std::vector<typename Kind::Payload>>(_payloads);
    // Clearing keeps the capacity, so a document with many small vectors allocates this room few
    // times. The vector is picked by payload type from those the decoder holds.
    payloads.clear();
    payloads.reserve(node.size());
    {
        // All payloads are read before any object is made, so a refused number leaves `elements`
        // untouched. The block ends the index step before the objects are made.
        const auto index = pushIndex(0);
        JsonNode element = node.first();
        for (uint64_t i = 0; i < node.size(); ++i, element = element.next()) {
            // Moves the index step before the element is read, so that an error names this element
            // and not the one before it.
            stepTo(i);
            payloads.push_back(payloadOf<Code>(element));
        }
    }
    // Made a slice at a time, each counted: the values of a large vector
    // made in one go would be one long step that a stop could not end.
    const uint64_t count = payloads.size();
    // Added to the present size because the run goes after whatever `elements` already holds.
    elements.reserve(elements.size() + count);
    for (uint64_t first = 0; first < count; first += WaitCheck::itemsPerAsk) {
        // The last slice is what remains: two and a half times `itemsPerAsk` give two full slices
        // and a half one. The slice is counted before it is made, so a stop takes effect ahead of
        // the work.
        const uint64_t slice = std::min(WaitCheck::itemsPerAsk, count - first);
        _countdown.count(slice);
        // The run state belongs to the decoder and is the one `decodeValue` uses for single
        // numbers of this kind, so both draw on the same run.
        Kind::makeRun(payloads.data() + first, slice, elements, std::get<ValueRun<Kind>>(_runs));
    }
    return count;
}

// Returns how many leading strings were made, which may be fewer than the array holds. If element
// 5 of a BSON array is not valid UTF-8, elements 0 to 4 are made, the answer is 5, and the caller
// goes on from element 5 with `decodeValue`.
uint64_t JsonValueDecoder::appendStrings(const JsonNode& node, std::vector<std::shared_ptr<Value>>& elements) {
    // Made a slice at a time, as the numbers are.
    std::vector<std::string>& texts = _texts;
    texts.clear();
    // Room for one slice is enough, as `make` empties the vector whenever it reaches that size.
    texts.reserve(std::min(WaitCheck::itemsPerAsk, node.size()));
    elements.reserve(elements.size() + node.size());
    uint64_t taken = 0;
    // Turns the gathered texts into objects and empties the room for the next slice. `taken` is
    // read from `texts` after `makeRun`, which therefore may take the contents of the strings but
    // must leave their number as it was.
    const auto make = [&] {
        _countdown.count(texts.size());
        ValueString::makeRun(texts, elements, _stringRun);
        taken += texts.size();
        texts.clear();
    };
    {
        const auto index = pushIndex(0);
        JsonNode element = node.first();
        for (uint64_t i = 0; i < node.size(); ++i, element = element.next()) {
            stepTo(i);
            std::string text = asString(element);
            // Left to the element by element reading, which refuses it.
            if (!_textIsUTF8 && !StringHelper::isValidUTF8(text))
                break;
            texts.push_back(std::move(text));
            if (texts.size() == WaitCheck::itemsPerAsk)
                make();
        }
    }
    // Makes the last, shorter slice, and also what was gathered before the loop broke off. It may
    // find `texts` empty, after an empty array or a whole number of slices, and then adds nothing
    // to `taken`.
    make();
    return taken;
}

// Appends as many leading elements as can be made in runs and returns their number; the caller
// reads the rest one by one. Zero covers both a kind without runs and a depth already used up. In
// the second case the caller's first `decodeValue` meets the depth guard, which has the path for
// the error, while an empty array still passes at the bound.
uint64_t JsonValueDecoder::appendRuns(const JsonNode& node, const std::shared_ptr<Type>& elementType,
                                      std::vector<std::shared_ptr<Value>>& elements) {
    // The elements would nest one level deeper, refused past the bound.
    if (_depth >= JsonValueDecoder::maximumDepth)
        return 0;
    return visitType(*elementType, Overloaded{
        [&](const NumericType auto& numeric) {
            constexpr TypeCode code = typeClassCode<std::remove_cvref_t<decltype(numeric)>>;
            return appendRun<ValueClass<code>, code>(node, elements);
        },
        [&](const TypeString&) { return appendStrings(node, elements); },
        // Other kinds are read one by one.
        [](const auto&) -> uint64_t { return 0; },
    });
}

// The heart of the recursion: the type picks the branch, and the node has to be of the form that
// branch expects. Nothing is inferred from the text, except under an any or a variant, where the
// text carries the type as well. Containers call back into this function for their elements with
// the path moved along.
std::shared_ptr<Value> JsonValueDecoder::decodeValue(const JsonNode& node, const std::shared_ptr<Type>& type) {
    // `decodeType` counts on the same `_depth`, so a type described inside an any adds to the
    // nesting of the values around it. The path is passed as a callable, to be built when it is
    // wanted.
    const DepthGuard guard(_depth, JsonValueDecoder::maximumDepth, kJsonValueDecoderComponent, "document",
                           [this] { return pathText(); });
    // Element and key types are used by reference, with no count taken:
    // `type` holds them while the value is read.
    return visitType<std::shared_ptr<Value>>(*type, Overloaded{
        [&](const TypeVoid&) {
            if (!node.is_null())
                throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "null");
            return ValueVoid::make();
        },
        [&](const TypeBool&) {
            if (!node.is_boolean())
                throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "bool");
            return ValueBool::make(node.boolean());
        },
        [&](const NumericType auto& numeric) {
            constexpr TypeCode code = typeClassCode<std::remove_cvref_t<decltype(numeric)>>;
            using Kind = ValueClass<code>;
            return Kind::make(payloadOf<code>(node), std::get<ValueRun<Kind>>(_runs));
        },
        [&](const TypeBlobId&) {
            return ValueBlobId::make(BlobId::parse(asString(node)));
        },
        [&](const TypeCommitId&) {
            return ValueCommitId::make(CommitId::parse(asString(node)));
        },
        [&](const TypeUUId&) {
            return ValueUUId::make(UUId::parse(asString(node)));
        },
        [&](const TypeString&) {
            return ValueString::make(asString(node), _stringRun);
        },
        [&](const TypeBlob&) {
            return ValueBlob::make(Base64::decode(asString(node)));
        },
        [&](const TypeVec&) {
            // A second shared pointer, made to be moved into the value. Whatever is needed from it
            // has to be read before that move, which leaves it empty; the reference to the element
            // type stays good because `type` still holds the type object.
            auto typeVec = std::static_pointer_cast<TypeVec>(type);
            // The array's size bounds the vec before it is made.
            expectArraySize(node, typeVec->size());
            const auto& elementType = typeVec->elementType();
            auto vec = ValueVec::make(std::move(typeVec));
            const auto index = pushIndex(0);
            JsonNode element = node.first();
            for (uint64_t i = 0; i < node.size(); ++i, element = element.next()) {
                stepTo(i);
                vec->set(i, decodeValue(element, elementType));
            }
            return vec;
        },
        [&](const TypeMat&) {
            auto typeMat = std::static_pointer_cast<TypeMat>(type);
            // TypeMat::make refuses sizes whose product wraps around, and the
            // array's size bounds the mat before it is made.
            expectArraySize(node, typeMat->count());
            // The elements stand in one flat array of `count()` entries, not in nested rows or
            // columns, and position i in the array goes to position i of the mat.
            const auto& elementType = typeMat->elementType();
            auto mat = ValueMat::make(std::move(typeMat));
            const auto index = pushIndex(0);
            JsonNode element = node.first();
            for (uint64_t i = 0; i < node.size(); ++i, element = element.next()) {
                stepTo(i);
                mat->set(i, decodeValue(element, elementType));
            }
            return mat;
        },
        [&](const TypeTuple&) {
            return decodeTuple(node, type);
        },
        [&](const TypeOptional&) -> std::shared_ptr<Value> {
            auto typeOptional = std::static_pointer_cast<TypeOptional>(type);
            // Null is settled here, before the element type is looked at. For an optional of an
            // optional, null therefore gives an empty outer one, not an outer one that holds an
            // empty inner one.
            if (node.is_null())
                return ValueOptional::make(std::move(typeOptional), nullptr, _optionalRun);
            auto value = decodeValue(node, typeOptional->elementType());
            // Tested while `typeOptional` still holds the type. An optional of a number or a
            // string comes from the run; an optional of a vector gets its own allocation, for the
            // reason given at `inRuns`.
            if (!inRuns(*typeOptional->elementType()))
                return ValueOptional::make(std::move(typeOptional), std::move(value));
            return ValueOptional::make(std::move(typeOptional), std::move(value), _optionalRun);
        },
        [&](const TypeVector&) {
            expectArray(node);
            auto typeVector = std::static_pointer_cast<TypeVector>(type);
            const auto& elementType = typeVector->elementType();
            // A vector of doubles or strings is made in a run, a vector of vectors on its own. The
            // condition is evaluated before either branch moves `typeVector` away.
            auto vector = inRuns(*elementType) ? ValueVector::make(std::move(typeVector), _vectorRuns)
                                               : ValueVector::make(std::move(typeVector), false, nullptr);
            // What the decoder makes of the element type needs no check: it goes
            // to the store, the generic one of an unpacked vector. Numbers and
            // strings come as runs of objects, as far as they go, in room the
            // store then takes.
            auto& store = static_cast<ValueVectorStoreGeneric&>(vector->storage());
            std::vector<std::shared_ptr<Value>> elements;
            // For ten doubles this takes all ten and the branch below returns; for structures it
            // takes none and the loop reads them all. An empty array compares 0 with 0 and returns
            // as well.
            const uint64_t taken = appendRuns(node, elementType, elements);
            // Comes before the appends: the store takes over the whole vector of finished elements
            // first, and the remaining ones go after them.
            if (taken != 0)
                store.assign(std::move(elements));
            if (taken == node.size())
                return vector;
            // Every element holds at least a byte of the text.
            store.reserve(node.size());
            const auto index = pushIndex(0);
            JsonNode element = node.first();
            // Walks past the elements already made, so that node and index agree again and an
            // error in the rest names its true position in the array.
            for (uint64_t i = 0; i < taken; ++i)
                element = element.next();
            for (uint64_t i = taken; i < node.size(); ++i, element = element.next()) {
                stepTo(i);
                store.append(decodeValue(element, elementType));
            }
            return vector;
        },
        [&](const TypeSet&) {
            expectArray(node);
            auto typeSet = std::static_pointer_cast<TypeSet>(type);
            const auto& elementType = typeSet->elementType();
            auto set = ValueSet::make(std::move(typeSet));
            const auto index = pushIndex(0);
            JsonNode element = node.first();
            for (uint64_t i = 0; i < node.size(); ++i, element = element.next()) {
                stepTo(i);
                // Goes through the set's own `add`, unlike the vector above, which writes straight
                // into the store: the set has to place each value itself and to deal with equal
                // ones.
                set->add(decodeValue(element, elementType));
            }
            return set;
        },
        [&](const TypeMap&) {
            expectArray(node);
            auto typeMap = std::static_pointer_cast<TypeMap>(type);
            const auto& keyType = typeMap->keyType();
            const auto& elementType = typeMap->elementType();
            auto map = ValueMap::make(std::move(typeMap));
            const auto index = pushIndex(0);
            // A map is an array of [key, value] pairs and not a JSON object, since its keys may be
            // of other types than strings.
            JsonNode pair = node.first();
            for (uint64_t i = 0; i < node.size(); ++i, pair = pair.next()) {
                stepTo(i);
                // Checked while the path ends at the pair, so that a pair of one or three entries
                // is reported under its own index.
                expectArraySize(pair, 2);
                const JsonNode keyNode = pair.first();
                // Declared outside the block, so that both outlive the inner step. That step has
                // to be gone before the next turn, since `stepTo` moves the innermost one.
                std::shared_ptr<Value> key;
                std::shared_ptr<Value> value;
                {
                    const auto part = pushIndex(0);
                    key = decodeValue(keyNode, keyType);
                    stepTo(1);
                    value = decodeValue(keyNode.next(), elementType);
                }
                // Both made here of the map's types: no check, no copy of the key.
                map->setMade(std::move(key), std::move(value));
            }
            return map;
        },
        [&](const TypeXArray&) {
            return decodeXArray(node, type);
        },
        [&](const TypeAny&) {
            return decodeAny(node);
        },
        [&](const TypeVariant&) {
            return decodeVariant(node, type);
        },
        [&](const TypeEnumeration&) {
            return decodeEnumeration(node, type);
        },
        [&](const TypeStructure&) {
            return decodeStructure(node, type);
        },
        [&](const TypeKey&) {
            return decodeKey(node, type);
        },
        // Concept-like types have no values.
        [&](const TypeOfCategory<TypeCategory::ConceptLike> auto&) -> std::shared_ptr<Value> {
            throw PanicErrors::unhandledType(kJsonValueDecoderComponent, "decodeValue", type);
        },
        [&](StrayType) -> std::shared_ptr<Value> {
            throw PanicErrors::unhandledType(kJsonValueDecoderComponent, "decodeValue", type);
        },
    });
}

std::shared_ptr<Value> JsonValueDecoder::decodeTuple(const JsonNode& node, const std::shared_ptr<Type>& type) {
    auto typeTuple = std::static_pointer_cast<TypeTuple>(type);
    // Read through the reference even after `typeTuple` has been moved from, because `type` keeps
    // the type object alive.
    const auto& members = typeTuple->types();
    // The count has to match exactly: two entries for a tuple of three are refused before any of
    // them is decoded, and the loop can then run over the member types without testing for a
    // missing node.
    expectArraySize(node, members.size());
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(members.size());
    const auto index = pushIndex(0);
    JsonNode element = node.first();
    for (uint64_t i = 0; i < members.size(); ++i, element = element.next()) {
        stepTo(i);
        values.push_back(decodeValue(element, members[i]));
    }
    return ValueTuple::make(std::move(typeTuple), std::move(values));
}

// The text is an array of three parts: the positions in order, the disabled positions, and an
// object that maps a position to its element. They are read into a layout first and handed over in
// one step, so a refused part leaves no half-filled value behind.
std::shared_ptr<Value> JsonValueDecoder::decodeXArray(const JsonNode& node, const std::shared_ptr<Type>& type) {
    auto typeXArray = std::static_pointer_cast<TypeXArray>(type);
    expectArraySize(node, 3);
    const auto& elementType = typeXArray->elementType();
    auto xarray = ValueXArray::make(std::move(typeXArray));
    ValueXArrayLayout layout;
    {
        const auto part = pushIndex(0);
        const JsonNode& positions = node[0];
        expectArray(positions);
        JsonNode position = positions.first();
        for (uint64_t i = 0; i < positions.size(); ++i, position = position.next()) {
            // Pushed anew in each turn, below the step of the part, so the fifth position of the
            // first part is reported as "[0][4]".
            const auto index = pushIndex(i);
            layout.positions.push_back(UUId::parse(asString(position)));
        }
    }
    {
        const auto part = pushIndex(1);
        const JsonNode& disabled = node[1];
        expectArray(disabled);
        JsonNode position = disabled.first();
        for (uint64_t i = 0; i < disabled.size(); ++i, position = position.next()) {
            const auto index = pushIndex(i);
            layout.disabledPositions.insert(UUId::parse(asString(position)));
        }
    }
    {
        const auto part = pushIndex(2);
        const JsonNode& values = node[2];
        if (!values.is_object())
            throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "object");
        // Names in byte order: of two spellings of one position the first stays.
        for (const auto& [name, member] : values.items()) {
            const auto key = pushKey(name);
            // Parsed after the key is pushed, so that a name which is no identifier is reported at
            // its own member.
            const UUId position = UUId::parse(name);
            // Decoded before it is known whether the position is already there, so the element of
            // a second spelling has to be well formed although it is then dropped.
            auto value = decodeValue(member, elementType);
            layout.values.emplace(position, std::move(value));
        }
    }
    // Installed as written; whether the three parts agree is not checked.
    xarray->rebuild(std::move(layout));
    return xarray;
}

// Apart from null, which gives an empty any, the node is an object with a type and a value. The
// type has to be decoded first, as it says how to read the value, whatever order the members have
// in the text.
std::shared_ptr<Value> JsonValueDecoder::decodeAny(const JsonNode& node) {
    if (node.is_null())
        return ValueAny::make(nullptr);
    const JsonNode& typeNode = memberObject(node, JsonKeys::type);
    std::shared_ptr<Type> type;
    {
        // The block takes the type's step off the path again; otherwise the lookup of the value
        // below, and the errors inside it, would be reported beneath the type.
        const auto key = pushKey(JsonKeys::type);
        type = decodeType(typeNode);
    }
    const JsonNode& valueNode = member(node, JsonKeys::value);
    const auto key = pushKey(JsonKeys::value);
    return ValueAny::make(decodeValue(valueNode, type));
}

// Shaped like an any, but with two differences: null is refused, as `member` wants an object, and
// the type read must be one of those the variant allows.
std::shared_ptr<Value> JsonValueDecoder::decodeVariant(const JsonNode& node, const std::shared_ptr<Type>& type) {
    auto typeVariant = std::static_pointer_cast<TypeVariant>(type);
    const JsonNode& typeNode = member(node, JsonKeys::type);
    if (!typeNode.is_object())
        throw JsonValueDecoderErrors::expectedMemberOfType(kJsonValueDecoderComponent, pathText(), JsonKeys::type, "object");
    std::shared_ptr<Type> heldType;
    {
        const auto key = pushKey(JsonKeys::type);
        heldType = decodeType(typeNode);
    }
    // Tested before the value is read, so a type outside the variant is reported as such and not
    // as some mismatch deep in its value. The type's step is already off the path, hence
    // `memberPath`.
    if (!typeVariant->contains(heldType))
        throw JsonValueDecoderErrors::notAMember(kJsonValueDecoderComponent, memberPath(JsonKeys::type), heldType->description(),
                                                 typeVariant->description());
    const JsonNode& valueNode = member(node, JsonKeys::value);
    std::shared_ptr<Value> value;
    {
        const auto key = pushKey(JsonKeys::value);
        value = decodeValue(valueNode, heldType);
    }
    return ValueVariant::make(std::move(typeVariant), std::move(value));
}

std::shared_ptr<Value> JsonValueDecoder::decodeEnumeration(const JsonNode& node, const std::shared_ptr<Type>& type) {
    auto typeEnumeration = std::static_pointer_cast<TypeEnumeration>(type);
    const std::string text = asString(node);
    // The part before the "." is not read: the canonical text starts with ".".
    const auto pieces = StringHelper::split(text, '.');
    if (pieces.size() != 2)
        throw JsonValueDecoderErrors::malformedEnumCase(kJsonValueDecoderComponent, pathText(), text);
    // Looked up quietly first; `check` is asked only for a name that `query` does not find, so the
    // path text is built in that case alone.
    auto enumerationCase = typeEnumeration->query(pieces[1]);
    if (!enumerationCase)
        enumerationCase = typeEnumeration->check(pathText(), pieces[1]);
    return ValueEnumeration::make(std::move(typeEnumeration), std::move(enumerationCase));
}

std::shared_ptr<Value> JsonValueDecoder::decodeStructure(const JsonNode& node, const std::shared_ptr<Type>& type) {
    auto typeStructure = std::static_pointer_cast<TypeStructure>(type);
    if (!node.is_object())
        throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, pathText(), "object");
    // The fields the text leaves out take their defaults, which no input byte
    // pays for.
    const uint64_t fieldCount = typeStructure->fields().size();
    // With ten fields and three members, seven are drawn. `node.size()` also counts unknown and
    // repeated names, which took bytes of the input themselves.
    if (fieldCount > node.size())
        DecodeBudget::draw(fieldCount - node.size(), kJsonValueDecoderComponent, "decodeStructure");
    // Each field's member (its last one when a name comes twice), found in
    // one pass over the members; the field after the last one found is
    // tried first, as the encoder writes them in order.
    const auto& fields = typeStructure->fields();
    // The slots of the enclosing structures lie below `base`. Slots are addressed by index
    // throughout, because decoding a field may resize the vector and move its storage.
    const size_t base = _members.size();
    const ShrinkGuard restore(_members, base);
    // Fresh slots hold nodes that answer false to `found()`; a field whose slot is still in that
    // state below has no member in the text.
    _members.resize(base + fieldCount);
    JsonNode name = node.first();
    size_t next = 0;
    for (uint64_t i = 0; i < node.size(); ++i) {
        // The children of an object alternate between name and value: the node after a name is its
        // value, and the node after that value is the next name.
        const JsonNode member = name.next();
        const std::string_view text = name.string();
        size_t field = next;
        // For fields a, b, c and the members b, c: b is not at slot 0, the search from the start
        // finds it at 1, and `next` becomes 2; c then matches at the first try. The bound is
        // tested first, since `next` may stand one past the last field.
        if (field >= fieldCount || fields[field]->name() != text) {
            field = 0;
            while (field < fieldCount && fields[field]->name() != text)
                ++field;
        }
        // A name that matches no field is skipped, and `next` stays where it was, so an unknown
        // member between two known ones does not upset the guess.
        if (field < fieldCount) {
            _members[base + field] = member;
            next = field + 1;
        }
        name = member.next();
    }
    // The values gather past those of the enclosing structures, then move
    // into the structure's own allocation.
    const size_t valuesBase = _fieldValues.size();
    const ShrinkGuard release(_fieldValues, valuesBase);
    for (size_t i = 0; i < fieldCount; ++i) {
        const auto& field = fields[i];
        // Copied out of the vector: a reference into `_members` could dangle as soon as the
        // decoding below makes the vector grow.
        const JsonNode member = _members[base + i];
        if (!member.found()) {
            // A default is copied, so that structures do not share one object with the type or
            // with each other; without a default, the field gets the value `Value::create` makes
            // for its type.
            _fieldValues.push_back(field->defaultValue() ? Value::copy(field->defaultValue())
                                                         : Value::create(field->type()));
            continue;
        }
        const auto key = pushKey(field->name());
        auto value = decodeValue(member, field->type());
        _fieldValues.push_back(std::move(value));
    }
    // A structure of numbers and strings is made in a run; a single field that may hold values,
    // such as a vector, sends the whole structure to its own allocation.
    const bool leaves =
        std::all_of(fields.begin(), fields.end(), [](const auto& field) { return inRuns(*field->type()); });
    // The address is taken only now, when all fields are in place, since an earlier push might
    // still have moved the storage. The guards then drop the emptied slots.
    if (!leaves)
        return ValueStructure::make(std::move(typeStructure), _fieldValues.data() + valuesBase, fieldCount);
    return ValueStructure::make(std::move(typeStructure), _fieldValues.data() + valuesBase, fieldCount,
                                _structureRuns);
}

// A key is an array of two identifiers, the instance and its concept.
std::shared_ptr<Value> JsonValueDecoder::decodeKey(const JsonNode& node, const std::shared_ptr<Type>& type) {
    auto typeKey = std::static_pointer_cast<TypeKey>(type);
    expectArraySize(node, 2);
    UUId instanceId;
    {
        const auto index = pushIndex(0);
        instanceId = UUId::parse(asString(node[0]));
    }
    auto concept_ = decodeKeyConcept(node);
    // The placeholder concept of default keys is not checked.
    if (concept_->runtimeId().isValid()) {
        // A key of a concept takes members of that concept, a key of a club takes its members and
        // their descendants; for any other element type no further test is made. No step is on the
        // path here, so a refusal names the whole key.
        if (typeKey->isConcept()) {
            const auto keyConcept = TypeConcept::cast(typeKey->elementType());
            if (!concept_->isMember(keyConcept))
                throw JsonValueDecoderErrors::notADescendant(kJsonValueDecoderComponent, pathText(), concept_->representation(),
                                                             keyConcept->representation());
        } else if (typeKey->isClub()) {
            const auto club = TypeClub::cast(typeKey->elementType());
            if (!club->isMemberOrDescendant(concept_))
                throw JsonValueDecoderErrors::notAMemberOfClub(kJsonValueDecoderComponent, pathText(), concept_->representation(),
                                                               club->representation());
        }
    }
    return ValueKey::make(std::move(typeKey), std::move(concept_), instanceId);
}

std::shared_ptr<TypeConcept> JsonValueDecoder::decodeKeyConcept(const JsonNode& node) {
    // Kept in a function of its own, so that the step ends with it and the checks in `decodeKey`
    // report the key itself.
    const auto index = pushIndex(1);
    return _definitions->checkConcept(UUId::parse(asString(node[1])));
}

// Types inside values.

std::shared_ptr<Type> JsonValueDecoder::decodeType(const JsonNode& node) {
    // Types nest through their element types, so a description recurses as a value does and needs
    // the same bound.
    const DepthGuard guard(_depth, JsonValueDecoder::maximumDepth, kJsonValueDecoderComponent, "document",
                           [this] { return pathText(); });
    const JsonNode& classNode = member(node, JsonKeys::className);
    if (!classNode.is_string())
        throw JsonValueDecoderErrors::expectedMemberOfType(kJsonValueDecoderComponent, pathText(), JsonKeys::className, "string");
    // A view into the tape, which stays unchanged while values and types are decoded.
    const std::string_view className = classNode.string();
    if (className == JsonKeys::kindAny)
        return TypeAny::instance();
    if (className == JsonKeys::kindPrimitive)
        return _definitions->checkPrimitive(memberRuntimeId(node));
    if (className == JsonKeys::kindVec) {
        // The size only describes the type here and makes no elements; `decodeValue` compares it
        // with the length of the array before it makes the vec.
        const uint64_t size = memberUInt64(node, JsonKeys::size);
        return TypeVec::make(decodeElementType(node), size);
    }
    if (className == JsonKeys::kindMat) {
        const uint64_t columns = memberUInt64(node, JsonKeys::columns);
        const uint64_t rows = memberUInt64(node, JsonKeys::rows);
        return TypeMat::make(decodeElementType(node), columns, rows);
    }
    if (className == JsonKeys::kindTuple || className == JsonKeys::kindVariant) {
        // Tuples and variants are described alike, by a list of types, and differ only in what is
        // made of it.
        const JsonNode& typesNode = member(node, JsonKeys::types);
        if (!typesNode.is_array())
            throw JsonValueDecoderErrors::expectedMemberOfType(kJsonValueDecoderComponent, pathText(), JsonKeys::types, "array");
        std::vector<std::shared_ptr<Type>> types;
        {
            const auto key = pushKey(JsonKeys::types);
            types = decodeTypes(typesNode);
        }
        if (className == JsonKeys::kindTuple)
            return TypeTuple::make(std::move(types));
        return TypeVariant::make(std::move(types));
    }
    if (className == JsonKeys::kindOptional)
        return TypeOptional::make(decodeElementType(node));
    if (className == JsonKeys::kindVector)
        return TypeVector::make(decodeElementType(node));
    if (className == JsonKeys::kindSet)
        return TypeSet::make(decodeElementType(node));
    if (className == JsonKeys::kindMap) {
        const JsonNode& keyNode = memberObject(node, JsonKeys::keyType);
        std::shared_ptr<Type> keyType;
        {
            // Ends before `decodeElementType` pushes its own step, so that both types are reported
            // as members of the map's description.
            const auto key = pushKey(JsonKeys::keyType);
            keyType = decodeType(keyNode);
        }
        return TypeMap::make(keyType, decodeElementType(node));
    }
    if (className == JsonKeys::kindXArray)
        return TypeXArray::make(decodeElementType(node));
    if (className == JsonKeys::kindConcept)
        return _definitions->checkConcept(memberRuntimeId(node));
    if (className == JsonKeys::kindClub)
        return _definitions->checkClub(memberRuntimeId(node));
    if (className == JsonKeys::kindAnyConcept)
        return TypeAnyConcept::instance();
    if (className == JsonKeys::kindKey)
        return TypeKey::make(decodeElementType(node));
    if (className == JsonKeys::kindEnumeration)
        return _definitions->checkEnumeration(memberRuntimeId(node));
    if (className == JsonKeys::kindStructure)
        return _definitions->checkStructure(memberRuntimeId(node));
    // Reached by a class name that matched none of the kinds above; the path is extended to the
    // class name, which has no step of its own.
    throw JsonValueDecoderErrors::expectedJson(kJsonValueDecoderComponent, memberPath(JsonKeys::className), std::string(className));
}

std::shared_ptr<Type> JsonValueDecoder::decodeElementType(const JsonNode& node) {
    const JsonNode& elementNode = member(node, JsonKeys::elementType);
    if (!elementNode.is_object())
        throw JsonValueDecoderErrors::expectedMemberOfType(kJsonValueDecoderComponent, pathText(), JsonKeys::elementType, "object");
    // Pushed only after the member was found and seen to be an object, so those two refusals name
    // the description around it, while errors further in read like "type.elementType.elementType".
    const auto key = pushKey(JsonKeys::elementType);
    return decodeType(elementNode);
}

// An empty array gives an empty list; whether a tuple or a variant may be made of none is left to
// their `make`.
std::vector<std::shared_ptr<Type>> JsonValueDecoder::decodeTypes(const JsonNode& node) {
    std::vector<std::shared_ptr<Type>> types;
    JsonNode element = node.first();
    for (uint64_t i = 0; i < node.size(); ++i, element = element.next()) {
        const auto index = pushIndex(i);
        types.push_back(decodeType(element));
    }
    return types;
}

} // namespace Korvid
