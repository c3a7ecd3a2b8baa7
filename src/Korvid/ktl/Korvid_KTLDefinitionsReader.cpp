// Reads KTL definitions from a stream, bounding every list and the nesting of types and literals.
#include "Korvid_KTLDefinitionsReader.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStreamKinds.h"
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeMat.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVec.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"
#include "Korvid_StreamReading.h"

#include <algorithm>
#include <utility>

namespace Korvid {

namespace {

const std::string kKTLDefinitionsReaderComponent = "Korvid.KTLDefinitionsReader";

// One level of nesting of a type expression or a literal, for as long as it lives.
class NestingLevel {
public:
    // The test comes before the increment because a constructor that throws never has its
    // destructor run; counting first would leave the depth one too high. At depth 255 a level is
    // still granted and the depth becomes 256; the next one throws.
    NestingLevel(uint64_t& depth, const char* what, const char* context) : _depth(depth) {
        if (_depth >= KTLDefinitionsReader::maximumDepth)
            throw KTLErrors::nestedTooDeep(kKTLDefinitionsReaderComponent, context, what, KTLDefinitionsReader::maximumDepth);
        ++_depth;
    }
    // Runs on a normal return and while an exception unwinds, so the counter matches the live
    // levels on every path.
    ~NestingLevel() { --_depth; }
    // A copy would lower the counter a second time for a single increment, and the unsigned depth
    // could wrap below zero.
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    // Refers to the reader's own counter, so the reader must outlive the level; levels are locals
    // of its methods, which ensures that.
    uint64_t& _depth;
};

// Each part is read in its own statement because C++ does not fix the order in which function
// arguments are evaluated. With the reads inside the constructor call, the two strings could come
// back swapped.
TypeName readTypeName(StreamReading& stream) {
    const UUId uuid = stream.readUUId();
    std::string nameSpaceName = stream.readString();
    std::string name = stream.readString();
    return TypeName(NameSpace(uuid, std::move(nameSpaceName)), std::move(name));
}

} // namespace

// The reader lives for this one call, so the nesting depth starts from zero each time.
std::shared_ptr<KTLDefinitions> KTLDefinitionsReader::read(StreamReading& stream) {
    KTLDefinitionsReader reader(stream);
    return reader.readDefinitions();
}

// Caps only the preallocation, not the number of entries read. With a count of 1,000,000 and 40
// bytes left, room for 40 entries is reserved, while the caller's loop still runs to the full
// count. Call it after reading the count, so that the count's own bytes are no longer among those
// remaining.
uint64_t KTLDefinitionsReader::reservable(uint64_t count) const {
    // Every entry takes at least one byte.
    return std::min(count, _stream.remaining());
}

// Each list is a count followed by its entries, with no marker between lists, so one field read
// out of order shifts everything after it. An exception anywhere abandons the whole result;
// callers never get a partly filled model.
std::shared_ptr<KTLDefinitions> KTLDefinitionsReader::readDefinitions() {
    auto definitions = KTLDefinitions::make();

    // This one variable is read anew for each of the first five lists; the pool readers keep
    // counts of their own.
    uint64_t count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLConcept>> concepts;
    concepts.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i) {
        TypeName typeName = readTypeName(_stream);
        // Stays null when the flag is false, which is how a concept without a parent is passed to
        // `make`.
        std::shared_ptr<KTLTypeReference> parent;
        if (_stream.readBool())
            parent = readOneTypeReference();
        std::string documentation = _stream.readString();
        // Taken as stored, not computed from the declaration just read.
        const UUId runtimeId = _stream.readUUId();
        concepts.push_back(
            KTLConcept::make(std::move(typeName), std::move(parent), std::move(documentation), runtimeId));
    }
    definitions->concepts = std::move(concepts);

    count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLClub>> clubs;
    clubs.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i)
        clubs.push_back(readClub());
    definitions->clubs = std::move(clubs);

    count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLEnumeration>> enumerations;
    enumerations.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i)
        enumerations.push_back(readEnumeration());
    definitions->enumerations = std::move(enumerations);

    count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLStructure>> structures;
    structures.reserve(reservable(count));
    // The documentation stands before the fields here, whereas a club has it after its members;
    // the loops look alike but the order differs.
    for (uint64_t i = 0; i < count; ++i) {
        TypeName typeName = readTypeName(_stream);
        std::string documentation = _stream.readString();
        auto fields = readStructureFields();
        const UUId runtimeId = _stream.readUUId();
        structures.push_back(
            KTLStructure::make(std::move(typeName), std::move(fields), std::move(documentation), runtimeId));
    }
    definitions->structures = std::move(structures);

    count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLAttachment>> attachments;
    attachments.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i) {
        TypeName typeName = readTypeName(_stream);
        // The key must be a plain type reference, while the document type may be any type
        // expression.
        auto key = readOneTypeReference();
        auto documentType = readType();
        std::string documentation = _stream.readString();
        const UUId runtimeId = _stream.readUUId();
        attachments.push_back(KTLAttachment::make(std::move(typeName), std::move(key), std::move(documentType),
                                                  std::move(documentation), runtimeId));
    }
    definitions->attachments = std::move(attachments);

    // The pools come last and in this order; the attachment function pools end the layout.
    definitions->functionPools = readFunctionPools();
    definitions->attachmentFunctionPools = readAttachmentFunctionPools();
    return definitions;
}

// Layout: type name, counted members, documentation, runtime id. A count of zero gives a club with
// no members.
std::shared_ptr<KTLClub> KTLDefinitionsReader::readClub() {
    TypeName typeName = readTypeName(_stream);
    const uint64_t count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLTypeReference>> members;
    members.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i)
        members.push_back(readOneTypeReference());
    std::string documentation = _stream.readString();
    const UUId runtimeId = _stream.readUUId();
    return KTLClub::make(std::move(typeName), std::move(members), std::move(documentation), runtimeId);
}

// Here the documentation of the enumeration comes before the cases, and each case carries its own
// after its name. The runtime id closes the entry, after the last case.
std::shared_ptr<KTLEnumeration> KTLDefinitionsReader::readEnumeration() {
    TypeName typeName = readTypeName(_stream);
    std::string documentation = _stream.readString();
    const uint64_t count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLEnumerationCase>> cases;
    cases.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i) {
        std::string name = _stream.readString();
        std::string caseDocumentation = _stream.readString();
        cases.push_back(KTLEnumerationCase::make(std::move(name), std::move(caseDocumentation)));
    }
    const UUId runtimeId = _stream.readUUId();
    return KTLEnumeration::make(std::move(typeName), std::move(cases), std::move(documentation), runtimeId);
}

// Every field carries a default literal; no flag says whether one is present, so `readLiteral` has
// to run for each field to keep the stream in step.
std::vector<std::shared_ptr<KTLStructureField>> KTLDefinitionsReader::readStructureFields() {
    const uint64_t count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLStructureField>> fields;
    fields.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i) {
        std::string name = _stream.readString();
        auto type = readType();
        // All nesting levels of the type were released when `readType` returned, so the literal
        // has the full depth limit to itself.
        auto defaultValue = readLiteral();
        std::string documentation = _stream.readString();
        fields.push_back(KTLStructureField::make(std::move(name), std::move(type), std::move(defaultValue),
                                                 std::move(documentation)));
    }
    return fields;
}

// A pool is identified by a uuid read first, not by a TypeName, and has no runtime id after its
// documentation.
std::vector<std::shared_ptr<KTLFunctionPool>> KTLDefinitionsReader::readFunctionPools() {
    const uint64_t count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLFunctionPool>> pools;
    pools.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i) {
        const UUId uuid = _stream.readUUId();
        std::string name = _stream.readString();
        const uint64_t functionCount = _stream.readUInt64();
        std::vector<std::shared_ptr<KTLFunction>> functions;
        functions.reserve(reservable(functionCount));
        for (uint64_t f = 0; f < functionCount; ++f) {
            // Read before the `make` call on purpose: the documentation is read inside that call's
            // argument list, and two reads there would have no fixed order.
            auto prototype = readFunctionPrototype();
            functions.push_back(KTLFunction::make(std::move(prototype), _stream.readString()));
        }
        std::string documentation = _stream.readString();
        pools.push_back(KTLFunctionPool::make(uuid, std::move(name), std::move(functions), std::move(documentation)));
    }
    return pools;
}

std::vector<std::shared_ptr<KTLAttachmentFunctionPool>> KTLDefinitionsReader::readAttachmentFunctionPools() {
    const uint64_t count = _stream.readUInt64();
    std::vector<std::shared_ptr<KTLAttachmentFunctionPool>> pools;
    pools.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i) {
        const UUId uuid = _stream.readUUId();
        std::string name = _stream.readString();
        const uint64_t functionCount = _stream.readUInt64();
        std::vector<std::shared_ptr<KTLAttachmentFunction>> functions;
        functions.reserve(reservable(functionCount));
        for (uint64_t f = 0; f < functionCount; ++f) {
            // This flag comes ahead of the prototype and is the one difference from the functions
            // of a plain pool.
            const bool isMutable = _stream.readBool();
            auto prototype = readFunctionPrototype();
            functions.push_back(KTLAttachmentFunction::make(isMutable, std::move(prototype), _stream.readString()));
        }
        std::string documentation = _stream.readString();
        pools.push_back(
            KTLAttachmentFunctionPool::make(uuid, std::move(name), std::move(functions), std::move(documentation)));
    }
    return pools;
}

// The return type follows the parameters in the stream. It is always present, so a function that
// returns nothing still needs a type written there.
std::shared_ptr<KTLFunctionPrototype> KTLDefinitionsReader::readFunctionPrototype() {
    std::string name = _stream.readString();
    const uint64_t count = _stream.readUInt64();
    KTLFunctionPrototype::Parameters parameters;
    parameters.reserve(reservable(count));
    for (uint64_t i = 0; i < count; ++i) {
        // The name is read in its own statement, which leaves a single stream read in the
        // arguments of `emplace_back` and so keeps name before type.
        std::string parameterName = _stream.readString();
        parameters.emplace_back(std::move(parameterName), readType());
    }
    auto returnType = readType();
    return KTLFunctionPrototype::make(std::move(name), std::move(parameters), std::move(returnType));
}

// Used where the layout allows a reference and nothing else: concept parents, club members,
// attachment keys, and the elements of key, vec and mat types. The kind byte is still in the
// stream at these places, so it is consumed and checked here; any value but 10 raises an error.
std::shared_ptr<KTLTypeReference> KTLDefinitionsReader::readOneTypeReference() {
    if (_stream.readUInt8() != 10)
        throw KTLErrors::notATypeReference(kKTLDefinitionsReaderComponent, "readOneTypeReference");
    return readReferencePayload();
}

// Expects the kind byte to be consumed already, by `readType` or by `readOneTypeReference`.
// Calling it with that byte still unread would take it as the start of the uuid.
std::shared_ptr<KTLTypeReference> KTLDefinitionsReader::readReferencePayload() {
    // The full name has to be read even for a primitive that uses only part of it, because the
    // domain comes after it in the stream.
    TypeName typeName = readTypeName(_stream);
    const KTLTypeReferenceDomain domain = readReferenceDomain();
    // A keyword reads back as its shared reference; the stored name space is dropped.
    if (domain == KTLTypeReferenceDomain::Primitive)
        return KTLTypeReference::byName(typeName.name());
    return KTLTypeReference::make(std::move(typeName), domain);
}

// Recursive descent: one kind byte, then the payload of that kind. The level is held until the
// whole subtree is read, so depth counts ancestors and not siblings. A vector of an optional of a
// reference uses three levels; a tuple of a hundred references uses two.
std::shared_ptr<KTLType> KTLDefinitionsReader::readType() {
    const NestingLevel level(_depth, "type", "readType");
    const uint8_t kind = _stream.readUInt8();
    switch (kind) {
    case KTLStreamKindKey: return KTLTypeKey::make(readOneTypeReference());
    case KTLStreamKindVec: {
        // The element is a bare reference and not a nested type, so it takes no further level; the
        // same holds for key and mat.
        auto element = readOneTypeReference();
        const uint64_t size = _stream.readUInt64();
        return KTLTypeVec::make(std::move(element), size);
    }
    case KTLStreamKindMat: {
        auto element = readOneTypeReference();
        // Columns come before rows, in the stream and in `make`. Both are `uint64_t`, so the
        // compiler would not notice a swap.
        const uint64_t columns = _stream.readUInt64();
        const uint64_t rows = _stream.readUInt64();
        return KTLTypeMat::make(std::move(element), columns, rows);
    }
    // Tuples and variants share one layout, a count and that many types, and part only when the
    // object is made. The count may be zero here; nothing in this reader rejects an empty list.
    case KTLStreamKindTuple:
    case KTLStreamKindVariant: {
        const uint64_t count = _stream.readUInt64();
        std::vector<std::shared_ptr<KTLType>> types;
        types.reserve(reservable(count));
        for (uint64_t i = 0; i < count; ++i)
            types.push_back(readType());
        if (kind == KTLStreamKindTuple)
            return KTLTypeTuple::make(std::move(types));
        return KTLTypeVariant::make(std::move(types));
    }
    case KTLStreamKindOptional: return KTLTypeOptional::make(readType());
    case KTLStreamKindVector: return KTLTypeVector::make(readType());
    case KTLStreamKindSet: return KTLTypeSet::make(readType());
    case KTLStreamKindMap: {
        // Two locals again, since key and element are both read by `readType` and could trade
        // places if read inside the argument list.
        auto key = readType();
        auto element = readType();
        return KTLTypeMap::make(std::move(key), std::move(element));
    }
    case KTLStreamKindXArray: return KTLTypeXArray::make(readType());
    case KTLStreamKindReference: return readReferencePayload();
    // An unknown kind cannot be skipped: the layout stores no payload length, so there is no way
    // to find where the next entry begins.
    default: throw KTLErrors::unhandledType(kKTLDefinitionsReaderComponent, "readType", "KTLType");
    }
}

// Kind 0 is a list and kind 1 a single value. A list holding one value and one inner list reads as
// 0, count 2, then 1 with domain and text, then 0 with its own count. The outer list sits at level
// 1 and its members at level 2.
std::shared_ptr<KTLLiteral> KTLDefinitionsReader::readLiteral() {
    const NestingLevel level(_depth, "literal", "readLiteral");
    const uint8_t kind = _stream.readUInt8();
    if (kind == 0) {
        const uint64_t count = _stream.readUInt64();
        KTLLiteralList::Members members;
        members.reserve(reservable(count));
        for (uint64_t i = 0; i < count; ++i)
            members.push_back(readLiteral());
        return KTLLiteralList::make(std::move(members));
    }
    if (kind == 1) {
        // The domain must be taken off the stream before the text, so it gets a statement of its
        // own. The text is handed on as read; whether it fits the domain is not examined here.
        const KTLLiteralDomain domain = readLiteralDomain();
        return KTLLiteralValue::make(domain, _stream.readString());
    }
    throw KTLErrors::unhandledType(kKTLDefinitionsReaderComponent, "readLiteral", "Korvid::KTLLiteral");
}

// The range is tested on the raw byte because the enum has a fixed underlying type: casting a 7
// would succeed silently and produce a value outside the accepted 0 to 6. Adding a domain means
// raising this bound too.
KTLTypeReferenceDomain KTLDefinitionsReader::readReferenceDomain() {
    const uint8_t domain = _stream.readUInt8();
    if (domain > 6)
        throw KTLErrors::unknownValueForType(kKTLDefinitionsReaderComponent, "readReferenceDomain", "Korvid::KTLTypeReferenceDomain");
    return static_cast<KTLTypeReferenceDomain>(domain);
}

// Same approach with the range 0 to 7. A byte of 8 or more raises the unhandled type error, not
// the unknown value error used for reference domains.
KTLLiteralDomain KTLDefinitionsReader::readLiteralDomain() {
    const uint8_t domain = _stream.readUInt8();
    if (domain > 7)
        throw KTLErrors::unhandledType(kKTLDefinitionsReaderComponent, "readLiteralDomain", "Korvid::KTLLiteralDomain");
    return static_cast<KTLLiteralDomain>(domain);
}

} // namespace Korvid
