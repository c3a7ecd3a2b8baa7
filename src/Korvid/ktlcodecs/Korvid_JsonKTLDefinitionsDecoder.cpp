/*
 * Turns a JSON text or a BSON blob into KTL definitions. Both entry points read their input onto a
 * tape and then run the same recursive walk over its nodes, from the document through its seven
 * lists down to types and literals. The walk keeps a path of member names and indexes, so an error
 * can say where in the document it arose, and a depth that types and literals count their nesting
 * on. Member helpers check presence and JSON type before a value is used, and the first fault ends
 * the decoding with an exception.
 */
#include "Korvid_JsonKTLDefinitionsDecoder.h"

#include "Korvid_JsonKTLDefinitionsDecoderErrors.h"
#include "Korvid_JsonKeys.h"
#include "Korvid_JsonNode.h"
#include "Korvid_JsonScratch.h"
#include "Korvid_JsonTapeReader.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDecodeChecks.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeMat.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVec.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"
#include "Korvid_StringHelper.h"

#include <exception>
#include <new>
#include <utility>

namespace Korvid {

namespace {

const std::string kJsonKTLDefinitionsDecoderComponent = "Korvid.JsonKTLDefinitionsDecoder";

namespace Errors = JsonKTLDefinitionsDecoderErrors;
using namespace JsonKeys;

// A legitimate document nests its BSON documents at most this deep: eight
// around the deepest type slot (a parameter of an attachment function), then
// two a level (the type object and its array of types).
constexpr uint64_t kMaximumBsonDepth = 2 * KTLDecodeChecks::maximumDepth + 8;

// Maps the domain names of the document to their values. The names are held by address, so
// building the table does not read the strings.
const std::pair<const std::string*, KTLTypeReferenceDomain> kReferenceDomainsInJsonKTLDefinitionsDecoder[] = {
    {&domainAny, KTLTypeReferenceDomain::Any},
    {&domainPrimitive, KTLTypeReferenceDomain::Primitive},
    {&domainConcept, KTLTypeReferenceDomain::Concept},
    {&domainClub, KTLTypeReferenceDomain::Club},
    {&domainAnyConcept, KTLTypeReferenceDomain::AnyConcept},
    {&domainEnumeration, KTLTypeReferenceDomain::Enumeration},
    {&domainStructure, KTLTypeReferenceDomain::Structure},
};

// Maps literal domain names to their values; decodeLiteral also uses the name as the expected type
// in its error.
const std::pair<const std::string*, KTLLiteralDomain> kLiteralDomainsInJsonKTLDefinitionsDecoder[] = {
    {&literalNone, KTLLiteralDomain::None},       {&literalBoolean, KTLLiteralDomain::Boolean},
    {&literalInteger, KTLLiteralDomain::Integer}, {&literalFloat, KTLLiteralDomain::Float},
    {&literalDouble, KTLLiteralDomain::Double},   {&literalString, KTLLiteralDomain::String},
    {&literalUUId, KTLLiteralDomain::UUId},       {&literalEnumerationCase, KTLLiteralDomain::EnumerationCase},
};

// The entry of the table whose name is `text`, or null.
template <class Table>
auto lookUpInJsonKTLDefinitionsDecoder(const Table& table, const std::string& text) -> decltype(&table[0]) {
    // A linear scan is enough for tables this short. The result points into the table, which lives
    // as long as the program.
    for (const auto& entry : table)
        if (*entry.first == text)
            return &entry;
    return nullptr;
}

// Tapes kept on the thread between decodes.
using TapeScratch = JsonScratch<JsonTape, JsonTapeReader::Room>;

} // namespace

std::shared_ptr<KTLDefinitions> JsonKTLDefinitionsDecoder::json_decode(const std::string& text) {
    // The nodes read from this tape, so the room has to outlive the whole walk; it is declared
    // before the decoder for that reason.
    TapeScratch room(JsonTapeReader::keptEntries);
    JsonTape& tape = room.get();
    // Room that is never written costs no page; growing past it costs a copy.
    tape.entries.reserve(text.size() / 8 + 1);
    try {
        // Only the reading is inside the try: errors of the later walk already carry their own
        // path and pass through unwrapped.
        JsonTapeReader::readJson(text, tape);
    } catch (const Error& e) {
        throw Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, "json_decode", e.what());
    } catch (const std::bad_alloc&) {
        // No fault of the document's.
        throw;
    } catch (const std::exception& e) {
        throw Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, "json_decode", e.what());
    }
    // A new decoder for each document starts with an empty path.
    JsonKTLDefinitionsDecoder decoder;
    return decoder.decodeDocument(JsonNode(tape, 0));
}

std::shared_ptr<KTLDefinitions> JsonKTLDefinitionsDecoder::bson_decode(const Blob& bytes) {
    std::string reason;
    // The nesting is measured before the library parses anything, so a document that is too deep
    // is refused without being read onto a tape.
    const auto shape = JsonTapeReader::measureBson(bytes, kMaximumBsonDepth, reason);
    if (shape == JsonTapeReader::BsonShape::TooDeep)
        throw Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, "bson_decode", KTLDecodeChecks::tooDeepText);
    TapeScratch room(JsonTapeReader::keptEntries);
    JsonTape& tape = room.get();
    try {
        JsonTapeReader::readBson(bytes, tape);
    } catch (const Error& e) {
        throw Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, "bson_decode", e.what());
    } catch (const std::bad_alloc&) {
        // No fault of the document's.
        throw;
    } catch (const std::exception& e) {
        throw Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, "bson_decode", e.what());
    }
    // The library words what it refuses; what it accepts though the walk
    // could not follow it (a document cut just before its last byte) is
    // refused all the same.
    if (shape == JsonTapeReader::BsonShape::Unfollowable)
        throw Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, "bson_decode", reason);
    // From here on BSON and JSON input are treated alike.
    JsonKTLDefinitionsDecoder decoder;
    return decoder.decodeDocument(JsonNode(tape, 0));
}

// Paths.

std::string JsonKTLDefinitionsDecoder::pathText() const {
    // An empty path stands for the document itself.
    if (_path.empty())
        return "$";
    std::string text;
    // Keys are joined with dots and indexes are put in brackets without one: the steps a, 2, b
    // give "a[2].b". The first step gets no dot before it.
    for (size_t i = 0; i < _path.size(); ++i) {
        if (_path[i].key) {
            if (i != 0)
                text += '.';
            text += *_path[i].key;
        } else {
            text += "[" + std::to_string(_path[i].index) + "]";
        }
    }
    return text;
}

// Names a member without entering it; at the top level the bare name is used rather than "$." and
// the name.
std::string JsonKTLDefinitionsDecoder::memberPathText(const std::string& member) const {
    if (_path.empty())
        return member;
    return pathText() + "." + member;
}

JsonKTLDefinitionsDecoder::PathScope JsonKTLDefinitionsDecoder::enter(const std::string& member) {
    // The step keeps the address of the string, not a copy, so the string must live until the step
    // is gone. The callers pass JsonKeys constants.
    _path.push_back(PathStep{&member, 0});
    return PathScope(_path);
}

JsonKTLDefinitionsDecoder::PathScope JsonKTLDefinitionsDecoder::enter(uint64_t index) {
    // A null key marks the step as an index, which is how pathText tells the two apart.
    _path.push_back(PathStep{nullptr, index});
    return PathScope(_path);
}

// Members.

JsonNode JsonKTLDefinitionsDecoder::member(const JsonNode& node, const std::string& name_) const {
    // Checked first, so that a scalar or array where an object belongs is reported as such and not
    // as a missing member.
    if (!node.is_object())
        throw Errors::expectedJson(kJsonKTLDefinitionsDecoderComponent, pathText(), "object");
    const JsonNode found = node.find(name_);
    if (!found.found())
        throw Errors::expectedMember(kJsonKTLDefinitionsDecoderComponent, pathText(), name_);
    return found;
}

JsonNode JsonKTLDefinitionsDecoder::arrayMember(const JsonNode& node, const std::string& name_) const {
    // A missing member is reported by member; a member of another JSON type is reported here, with
    // the path of the object that holds it.
    const JsonNode found = member(node, name_);
    if (!found.is_array())
        throw Errors::expectedMemberOfType(kJsonKTLDefinitionsDecoderComponent, pathText(), name_, "array");
    return found;
}

JsonNode JsonKTLDefinitionsDecoder::objectMember(const JsonNode& node, const std::string& name_) const {
    const JsonNode found = member(node, name_);
    if (!found.is_object())
        throw Errors::expectedMemberOfType(kJsonKTLDefinitionsDecoderComponent, pathText(), name_, "object");
    return found;
}

std::string JsonKTLDefinitionsDecoder::stringMember(const JsonNode& node, const std::string& name_) const {
    const JsonNode found = member(node, name_);
    if (!found.is_string())
        throw Errors::expectedMemberOfType(kJsonKTLDefinitionsDecoderComponent, pathText(), name_, "string");
    // Copies the text out of the tape, so the decoded definitions do not depend on it.
    return std::string(found.string());
}

bool JsonKTLDefinitionsDecoder::booleanMember(const JsonNode& node, const std::string& name_) const {
    const JsonNode found = member(node, name_);
    if (!found.is_boolean())
        throw Errors::expectedMemberOfType(kJsonKTLDefinitionsDecoderComponent, pathText(), name_, "boolean");
    return found.boolean();
}

uint64_t JsonKTLDefinitionsDecoder::integerMember(const JsonNode& node, const std::string& name_) const {
    const JsonNode found = member(node, name_);
    // A floating-point number is refused even when its value is whole.
    if (!found.is_number_integer())
        throw Errors::expectedMemberOfType(kJsonKTLDefinitionsDecoderComponent, pathText(), name_, "integer");
    // A negative count would read as its 64-bit pattern, a count near 2^64.
    if (!found.is_number_unsigned() && found.signedNumber() < 0)
        throw Errors::expectedMemberOfType(kJsonKTLDefinitionsDecoderComponent, pathText(), name_, "unsigned integer");
    // What arrives here is zero or more, including numbers the reader stored as signed, so the
    // unsigned reading keeps the value.
    return found.unsignedNumber();
}

UUId JsonKTLDefinitionsDecoder::uuidMember(const JsonNode& node, const std::string& name_) const {
    // Only the JSON type is checked here; the form of the identifier is left to UUId::parse.
    return UUId::parse(stringMember(node, name_));
}

std::string JsonKTLDefinitionsDecoder::decodeNameSpaceName(const JsonNode& node) const {
    // The helper returns by value; binding the result to a const reference keeps it alive to the
    // end of the function.
    const std::string& text = stringMember(node, namespaceName);
    // An empty name space name is accepted; any other text has to be an identifier.
    if (!text.empty() && !StringHelper::isIdentifier(text))
        throw Errors::invalidIdentifier(kJsonKTLDefinitionsDecoderComponent, memberPathText(namespaceName), text);
    return text;
}

std::string JsonKTLDefinitionsDecoder::decodeName(const JsonNode& node) const {
    const std::string& text = stringMember(node, name);
    // An empty name passes here as well, so callers cannot assume a non-empty one.
    if (!text.empty() && !StringHelper::isIdentifier(text))
        throw Errors::invalidIdentifier(kJsonKTLDefinitionsDecoderComponent, memberPathText(name), text);
    return text;
}

std::string JsonKTLDefinitionsDecoder::decodeDocumentation(const JsonNode& node) const {
    const std::string& text = stringMember(node, documentation);
    // The path is extended by the member name, so the error points at the documentation itself and
    // not at its owner.
    if (!StringHelper::isValidDocumentation(text))
        throw Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, memberPathText(documentation), KTLDecodeChecks::documentationText);
    return text;
}

TypeName JsonKTLDefinitionsDecoder::decodeTypeName(const JsonNode& node) const {
    // The members are read in separate statements, so the order in which faults are reported is
    // fixed: uuid, then name space name, then name.
    const UUId nameSpaceId = uuidMember(node, namespaceUuid);
    std::string nameSpaceName = decodeNameSpaceName(node);
    std::string ownName = decodeName(node);
    return TypeName(NameSpace(nameSpaceId, std::move(nameSpaceName)), std::move(ownName));
}

// Decodes every element of an array member, in order, into a vector of whatever the callback
// returns. A missing or non-array member throws; an empty array gives an empty vector.
template <class Decode>
auto JsonKTLDefinitionsDecoder::decodeElements(const JsonNode& node, const std::string& member_, const Decode& decode) {
    const JsonNode list = arrayMember(node, member_);
    // Entered only after the lookup, so a missing list is reported at its owner while a fault
    // inside it is reported below the list.
    const auto scope = enter(member_);
    // The callback is not run here: decltype only asks for its result type.
    std::vector<decltype(decode(list))> results;
    results.reserve(list.size());
    JsonNode element = list.first();
    // Elements are reached by stepping from one to the next, and i serves the bound and the path.
    // A fault in the third element is reported with index [2].
    for (uint64_t i = 0; i < list.size(); ++i, element = element.next()) {
        // Scoped to one pass of the loop, so each element has exactly one index step on the path.
        const auto index = enter(i);
        results.push_back(decode(element));
    }
    return results;
}

// The counterpart of decodeElements for a single nested object: looks it up, enters its name on
// the path and returns what the callback makes of it.
template <class Decode>
auto JsonKTLDefinitionsDecoder::decodeObjectMember(const JsonNode& node, const std::string& member_,
                                                   const Decode& decode) {
    const JsonNode found = objectMember(node, member_);
    // Has to stay in scope while the callback runs, or errors inside the object would be reported
    // at its owner.
    const auto scope = enter(member_);
    return decode(found);
}

// The walk.

std::shared_ptr<KTLDefinitions> JsonKTLDefinitionsDecoder::decodeDocument(const JsonNode& node) {
    if (!node.is_object())
        throw Errors::expectedJson(kJsonKTLDefinitionsDecoderComponent, "$", "object");
    // All seven lists are there before any declaration is read.
    for (const std::string* list :
         {&concepts, &clubs, &enumerations, &structures, &attachments, &functionPools, &attachmentFunctionPools})
        arrayMember(node, *list);
    auto definitions = KTLDefinitions::make();
    // References are not resolved against the lists here, so a declaration may name one that comes
    // later or is not in the document at all.
    definitions->concepts = decodeElements(node, concepts, [this](const JsonNode& e) { return decodeConcept(e); });
    definitions->clubs = decodeElements(node, clubs, [this](const JsonNode& e) { return decodeClub(e); });
    definitions->enumerations =
        decodeElements(node, enumerations, [this](const JsonNode& e) { return decodeEnumeration(e); });
    definitions->structures =
        decodeElements(node, structures, [this](const JsonNode& e) { return decodeStructure(e); });
    definitions->attachments =
        decodeElements(node, attachments, [this](const JsonNode& e) { return decodeAttachment(e); });
    definitions->functionPools =
        decodeElements(node, functionPools, [this](const JsonNode& e) { return decodeFunctionPool(e); });
    definitions->attachmentFunctionPools = decodeElements(
        node, attachmentFunctionPools, [this](const JsonNode& e) { return decodeAttachmentFunctionPool(e); });
    return definitions;
}

std::shared_ptr<KTLConcept> JsonKTLDefinitionsDecoder::decodeConcept(const JsonNode& node) {
    TypeName typeName = decodeTypeName(node);
    std::string text = decodeDocumentation(node);
    std::shared_ptr<KTLTypeReference> parentReference;
    // Uses find and not member because the parent is optional: an absent one leaves the reference
    // null, where member would throw. The node is known to be an object since decodeTypeName has
    // read from it.
    const JsonNode parentNode = node.find(parent);
    if (parentNode.found()) {
        const auto scope = enter(parent);
        // A parent that is present but is not an object is refused inside this call, with parent
        // on the reported path.
        parentReference = decodeTypeReference(parentNode);
    }
    const UUId id = uuidMember(node, runtimeId);
    return KTLConcept::make(std::move(typeName), std::move(parentReference), std::move(text), id);
}

std::shared_ptr<KTLClub> JsonKTLDefinitionsDecoder::decodeClub(const JsonNode& node) {
    TypeName typeName = decodeTypeName(node);
    std::string text = decodeDocumentation(node);
    // Members are plain type references, so a composite type cannot be a club member. Their
    // domains are not restricted here, and the list may be empty.
    auto memberReferences = decodeElements(node, members, [this](const JsonNode& e) { return decodeTypeReference(e); });
    const UUId id = uuidMember(node, runtimeId);
    return KTLClub::make(std::move(typeName), std::move(memberReferences), std::move(text), id);
}

std::shared_ptr<KTLEnumeration> JsonKTLDefinitionsDecoder::decodeEnumeration(const JsonNode& node) {
    TypeName typeName = decodeTypeName(node);
    std::string text = decodeDocumentation(node);
    auto cases = decodeElements(node, members, [this](const JsonNode& e) {
        // The name goes into a local first because C++ leaves the order of argument evaluation
        // open; this way a bad name is reported before a bad documentation.
        std::string caseName = decodeName(e);
        return KTLEnumerationCase::make(std::move(caseName), decodeDocumentation(e));
    });
    const UUId id = uuidMember(node, runtimeId);
    return KTLEnumeration::make(std::move(typeName), std::move(cases), std::move(text), id);
}

std::shared_ptr<KTLStructure> JsonKTLDefinitionsDecoder::decodeStructure(const JsonNode& node) {
    TypeName typeName = decodeTypeName(node);
    std::string text = decodeDocumentation(node);
    // The result is not called fields, because a local of that name would hide the JsonKeys
    // constant that is passed in the same statement.
    auto structureFields = decodeElements(node, fields, [this](const JsonNode& e) {
        std::string fieldName = decodeName(e);
        std::string fieldText = decodeDocumentation(e);
        // Both members are looked up before either is decoded, so a missing default value is
        // reported ahead of a fault inside the type.
        objectMember(e, type);
        objectMember(e, defaultValue);
        auto fieldType = decodeObjectMember(e, type, [this](const JsonNode& t) { return decodeType(t); });
        // Only the literal's own form is checked; whether it suits the field's type is not
        // compared here.
        auto literal = decodeObjectMember(e, defaultValue, [this](const JsonNode& l) { return decodeLiteral(l); });
        return KTLStructureField::make(std::move(fieldName), std::move(fieldType), std::move(literal),
                                       std::move(fieldText));
    });
    const UUId id = uuidMember(node, runtimeId);
    return KTLStructure::make(std::move(typeName), std::move(structureFields), std::move(text), id);
}

std::shared_ptr<KTLAttachment> JsonKTLDefinitionsDecoder::decodeAttachment(const JsonNode& node) {
    TypeName typeName = decodeTypeName(node);
    // The key has to be a type reference, while the document below may be any type, composites
    // included.
    auto key = decodeObjectMember(node, keyType, [this](const JsonNode& k) { return decodeTypeReference(k); });
    auto document = decodeObjectMember(node, documentType, [this](const JsonNode& d) { return decodeType(d); });
    std::string text = decodeDocumentation(node);
    const UUId id = uuidMember(node, runtimeId);
    return KTLAttachment::make(std::move(typeName), std::move(key), std::move(document), std::move(text), id);
}

std::shared_ptr<KTLFunctionPool> JsonKTLDefinitionsDecoder::decodeFunctionPool(const JsonNode& node) {
    // Unlike the type declarations, a pool is identified by a uuid and a name alone, with no name
    // space and no runtime id.
    const UUId id = uuidMember(node, uuid);
    std::string poolName = decodeName(node);
    std::string text = decodeDocumentation(node);
    auto poolFunctions = decodeElements(node, functions, [this](const JsonNode& e) {
        // The prototype is decoded in its own statement, so its faults come before those of the
        // documentation.
        auto functionPrototype =
            decodeObjectMember(e, prototype, [this](const JsonNode& p) { return decodePrototype(p); });
        return KTLFunction::make(std::move(functionPrototype), decodeDocumentation(e));
    });
    return KTLFunctionPool::make(id, std::move(poolName), std::move(poolFunctions), std::move(text));
}

std::shared_ptr<KTLAttachmentFunctionPool>
JsonKTLDefinitionsDecoder::decodeAttachmentFunctionPool(const JsonNode& node) {
    const UUId id = uuidMember(node, uuid);
    std::string poolName = decodeName(node);
    std::string text = decodeDocumentation(node);
    auto poolFunctions = decodeElements(node, functions, [this](const JsonNode& e) {
        // The flag must be a JSON boolean; the numbers 0 and 1 are refused.
        const bool mutating = booleanMember(e, isMutable);
        auto functionPrototype =
            decodeObjectMember(e, prototype, [this](const JsonNode& p) { return decodePrototype(p); });
        return KTLAttachmentFunction::make(mutating, std::move(functionPrototype), decodeDocumentation(e));
    });
    return KTLAttachmentFunctionPool::make(id, std::move(poolName), std::move(poolFunctions), std::move(text));
}

std::shared_ptr<KTLFunctionPrototype> JsonKTLDefinitionsDecoder::decodePrototype(const JsonNode& node) {
    std::string functionName = decodeName(node);
    // Parameters keep the order of the document, and an empty list is accepted. Equal parameter
    // names are not looked for here.
    auto functionParameters = decodeElements(node, parameters, [this](const JsonNode& e) {
        std::string parameterName = decodeName(e);
        auto parameterType = decodeObjectMember(e, type, [this](const JsonNode& t) { return decodeType(t); });
        return KTLFunctionPrototype::Parameter(std::move(parameterName), std::move(parameterType));
    });
    // The return type is a required member, so a function that returns nothing still has to spell
    // out a type.
    auto result = decodeObjectMember(node, returnType, [this](const JsonNode& t) { return decodeType(t); });
    return KTLFunctionPrototype::make(std::move(functionName), std::move(functionParameters), std::move(result));
}

std::shared_ptr<KTLTypeReference> JsonKTLDefinitionsDecoder::decodeTypeReference(const JsonNode& node) {
    TypeName typeName = decodeTypeName(node);
    const std::string& text = stringMember(node, domain);
    // The name space and name have been checked by now, so an unknown domain is reported only for
    // an otherwise well-formed reference.
    const auto* entry = lookUpInJsonKTLDefinitionsDecoder(kReferenceDomainsInJsonKTLDefinitionsDecoder, text);
    if (!entry)
        throw Errors::unknownValue(kJsonKTLDefinitionsDecoderComponent, memberPathText(domain), "TypeReferenceDomain", text);
    // Keyword types resolve to the shared reference, found by the name alone. A name that is no
    // keyword makes byName throw its own error, which carries no document path.
    if (entry->second == KTLTypeReferenceDomain::Primitive)
        return KTLTypeReference::byName(typeName.name());
    // Other domains get a new reference on each call, without a check that the name is declared.
    return KTLTypeReference::make(std::move(typeName), entry->second);
}

std::shared_ptr<KTLType> JsonKTLDefinitionsDecoder::decodeType(const JsonNode& node) {
    // Held for the whole call, so every nested decodeType holds a level of its own on the same
    // counter. This bounds the recursion for JSON input too, which is not measured beforehand as
    // BSON is.
    const KTLDecodeChecks::Level level(
        _depth, [this] { return Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, pathText(), KTLDecodeChecks::tooDeepText); });
    const std::string& kind = stringMember(node, className);
    // For kinds whose element may be any type; it recurs into decodeType with elementType on the
    // path.
    const auto element = [&](const JsonNode& n) {
        return decodeObjectMember(n, elementType, [this](const JsonNode& e) { return decodeType(e); });
    };
    // For kinds whose element must be a reference. It takes a node already looked up, so the
    // caller can check the other members before the element is decoded.
    const auto elementReference = [&](const JsonNode& found) {
        const auto scope = enter(elementType);
        return decodeTypeReference(found);
    };
    const auto typeList = [&] {
        return decodeElements(node, types, [this](const JsonNode& e) { return decodeType(e); });
    };
    if (kind == kindKey)
        return KTLTypeKey::make(elementReference(member(node, elementType)));
    if (kind == kindVec) {
        // The presence of the element and the size are settled first, so a missing size is
        // reported ahead of a fault inside the element.
        const JsonNode found = member(node, elementType);
        const uint64_t count = integerMember(node, size);
        return KTLTypeVec::make(elementReference(found), count);
    }
    if (kind == kindMat) {
        // Same order as for vec: look up the element, read the columns, then the rows, and decode
        // the element last.
        const JsonNode found = member(node, elementType);
        const uint64_t columnCount = integerMember(node, columns);
        const uint64_t rowCount = integerMember(node, rows);
        return KTLTypeMat::make(elementReference(found), columnCount, rowCount);
    }
    if (kind == kindTuple)
        return KTLTypeTuple::make(typeList());
    if (kind == kindOptional)
        return KTLTypeOptional::make(element(node));
    if (kind == kindVector)
        return KTLTypeVector::make(element(node));
    if (kind == kindSet)
        return KTLTypeSet::make(element(node));
    if (kind == kindMap) {
        // The key is decoded as a full type, not just as a reference, and before the element, so
        // its faults are reported first.
        auto key = decodeObjectMember(node, keyType, [this](const JsonNode& k) { return decodeType(k); });
        return KTLTypeMap::make(std::move(key), element(node));
    }
    if (kind == kindXArray)
        return KTLTypeXArray::make(element(node));
    if (kind == kindVariant)
        return KTLTypeVariant::make(typeList());
    // A reference keeps its name and domain in this same object, so the node is passed on and the
    // path gets no further step.
    if (kind == reference)
        return decodeTypeReference(node);
    // Reached only when no kind matched; the text found is part of the error.
    throw Errors::unknownValue(kJsonKTLDefinitionsDecoderComponent, memberPathText(className), "ClassName", kind);
}

std::shared_ptr<KTLLiteral> JsonKTLDefinitionsDecoder::decodeLiteral(const JsonNode& node) {
    // Lists nest through this function, so each level of list counts towards the same limit as
    // nested types.
    const KTLDecodeChecks::Level level(
        _depth, [this] { return Errors::malformedDocument(kJsonKTLDefinitionsDecoderComponent, pathText(), KTLDecodeChecks::tooDeepText); });
    const std::string& kind = stringMember(node, className);
    // The callback states its return type so that the vector holds base literal pointers, as a
    // list may mix values and further lists.
    if (kind == literalList)
        return KTLLiteralList::make(decodeElements(
            node, members, [this](const JsonNode& e) -> std::shared_ptr<KTLLiteral> { return decodeLiteral(e); }));
    if (kind == literalValue) {
        const std::string& domainText = stringMember(node, domain);
        // The domain is settled before the value is read, because it decides which texts are
        // allowed.
        const auto* entry = lookUpInJsonKTLDefinitionsDecoder(kLiteralDomainsInJsonKTLDefinitionsDecoder, domainText);
        if (!entry)
            throw Errors::unknownValue(kJsonKTLDefinitionsDecoderComponent, memberPathText(domain), "LiteralDomain", domainText);
        const std::string& text = stringMember(node, value);
        // The value is a JSON string in every domain, so a number is written as text. What does
        // not fit the domain is refused here, with the domain's name given as the expected type.
        if (!KTLDecodeChecks::isLiteralText(entry->second, text))
            throw Errors::expectedMemberOfType(kJsonKTLDefinitionsDecoderComponent, pathText(), value, *entry->first);
        // The checked text is stored as it stands, without conversion to a number or boolean.
        return KTLLiteralValue::make(entry->second, text);
    }
    throw Errors::unknownValue(kJsonKTLDefinitionsDecoderComponent, memberPathText(className), "ClassName", kind);
}

} // namespace Korvid
