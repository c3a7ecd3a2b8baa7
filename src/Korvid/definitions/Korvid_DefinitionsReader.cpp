// Rebuilds a registry from the layout DefinitionsWriter produces, checking each stored runtime id.
#include "Korvid_DefinitionsReader.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_DepthGuard.h"
#include "Korvid_NameSpace.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeReader.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_Value.h"
#include "Korvid_ValueReader.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Korvid {

namespace {

const std::string kDefinitionsReaderComponent = "Korvid.DefinitionsReader";

// What the four declared kinds have in common after their runtime id. The namespace's uuid and
// name are folded into one NameSpace here.
struct Head {
    NameSpace nameSpace;
    std::string name;
    std::string documentation;
};

// Takes the fields in the order DefinitionsWriter::writeHead puts them: namespace uuid, namespace
// name, type name, documentation. Each read is a statement of its own because the arguments of a
// single call may be evaluated in any order, which would mix up the three strings.
Head readHead(StreamReading& stream) {
    const UUId uuid = stream.readUUId();
    std::string nameSpaceName = stream.readString();
    std::string name = stream.readString();
    std::string documentation = stream.readString();
    return {NameSpace(uuid, std::move(nameSpaceName)), std::move(name), std::move(documentation)};
}

// The id the registry computed must be the one the writer stored.
void checkRuntimeId(const std::string& context, const std::string& name, const UUId& computed, const UUId& read) {
    // The registry works out `computed` itself when the declaration is created, so a difference
    // means the content read does not add up to the declaration that was stored. The throw leaves
    // DefinitionsReader::read before its return, and the partly built registry goes with the
    // reader.
    if (computed != read)
        throw TypeErrors::runtimeIdMismatch(kDefinitionsReaderComponent, context, name, computed, read);
}


} // namespace

// The stream is borrowed and has to outlive the reader. The registry starts fresh, so what the
// query calls find is what this layout has declared so far, apart from the placeholder concept.
DefinitionsReader::DefinitionsReader(StreamReading& stream) : _stream(&stream), _definitions(Definitions::make()) {}

std::shared_ptr<Definitions> DefinitionsReader::read(StreamReading& stream) {
    // One budget for every default value the registry carries.
    const DecodeBudget::Scope budget(stream.remaining());
    DefinitionsReader reader(stream);
    // Each declared type registers itself while it is read; the top-level
    // counts reserve nothing, the stream ends a short layout.
    const uint64_t typeCount = stream.readUInt64();
    // The count is of records, not of new declarations. If structure S is listed before
    // enumeration E and has a field of type E, the first pass registers both, and the second reads
    // only E's code and id and finds it known. The returned type can be dropped because the
    // registry holds it.
    for (uint64_t i = 0; i < typeCount; ++i)
        reader.readType();
    const uint64_t attachmentCount = stream.readUInt64();
    for (uint64_t i = 0; i < attachmentCount; ++i)
        reader.readAttachment();
    return reader._definitions;
}

std::shared_ptr<Type> DefinitionsReader::readType() {
    // Field types, element types and concept parents all come back through this method, so nesting
    // in the data becomes recursion here. The guard bounds it before another byte is read.
    const DepthGuard guard(_depth, TypeReader::maximumDepth, kDefinitionsReaderComponent, "type", "readType");
    const uint8_t code = _stream->readUInt8();
    // Checked on the raw byte, before the cast, so that the dispatch below gets only codes up to
    // AnyConcept.
    if (code > static_cast<uint8_t>(TypeCode::AnyConcept))
        throw PanicErrors::unhandledTypeCode(kDefinitionsReaderComponent, "readType", code);
    const TypeCode typeCode = static_cast<TypeCode>(code);
    // The callback sends nested types back through this method, which keeps them under the same
    // depth count and lets them resolve in the same registry. A null result means the code is a
    // declared kind, and its runtime id is next in the stream.
    if (auto type = TypeReader::readUndeclared(typeCode, *_stream, [this] { return readType(); }))
        return type;
    using Result = std::shared_ptr<Type>;
    // The readers return different pointer types, so each handler names Result to give the visit
    // one common return type.
    return visitTypeCode(typeCode, Overloaded{
        [&](TypeKind<TypeCode::Enumeration>) -> Result { return readTypeEnumeration(); },
        [&](TypeKind<TypeCode::Structure>) -> Result { return readTypeStructure(); },
        [&](TypeKind<TypeCode::Concept>) -> Result { return readTypeConcept(); },
        [&](TypeKind<TypeCode::Club>) -> Result { return readTypeClub(); },
        // The other kinds were read above and never come here; as ever, the
        // rest would be read as a club.
        [&]<class K>(K) -> Result
            requires KindOfCategory<K, TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                    TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                    TypeCategory::Blob, TypeCategory::Array, TypeCategory::Container,
                                    TypeCategory::Key>
        { return readTypeClub(); },
        [&](TypeKind<TypeCode::AnyConcept>) -> Result { return readTypeClub(); },
        [&](StrayKind) -> Result { return readTypeClub(); },
    });
}

std::shared_ptr<TypeEnumeration> DefinitionsReader::readTypeEnumeration() {
    const UUId runtimeId = _stream->readUUId();
    // The writer gives the body only at the first occurrence, so for a known id the record ends
    // here. Reading on would consume the start of the next record.
    if (auto known = _definitions->queryEnumeration(runtimeId))
        return known;
    Head head = readHead(*_stream);
    auto descriptor = TypeEnumerationDescriptor::make(head.name, head.documentation);
    const uint64_t count = _stream->readUInt64();
    for (uint64_t i = 0; i < count; ++i) {
        const std::string name = _stream->readString();
        const std::string documentation = _stream->readString();
        descriptor->addCase(name, documentation);
    }
    // The stored id is not handed to the registry; it serves only for the comparison that follows.
    auto enumeration = _definitions->createEnumeration(head.nameSpace, descriptor);
    checkRuntimeId("readTypeEnumeration", enumeration->representation(), enumeration->runtimeId(), runtimeId);
    return enumeration;
}

// Declared types met in the fields are registered before the structure itself, which is created
// once its last field has been read.
std::shared_ptr<TypeStructure> DefinitionsReader::readTypeStructure() {
    const UUId runtimeId = _stream->readUUId();
    if (auto known = _definitions->queryStructure(runtimeId))
        return known;
    Head head = readHead(*_stream);
    auto descriptor = TypeStructureDescriptor::make(head.name, head.documentation);
    const uint64_t count = _stream->readUInt64();
    for (uint64_t i = 0; i < count; ++i) {
        const std::string name = _stream->readString();
        const std::string documentation = _stream->readString();
        // The type has to come before the default value, since ValueReader decodes the value by
        // it. Without a default the flag is false, no value follows, and addField gets a null
        // pointer.
        auto type = readType();
        std::shared_ptr<Value> defaultValue;
        if (_stream->readBool())
            defaultValue = ValueReader::read(type, *_stream, _definitions, false);
        descriptor->addField(name, type, defaultValue, documentation);
    }
    auto structure = _definitions->createStructure(head.nameSpace, descriptor);
    checkRuntimeId("readTypeStructure", structure->representation(), structure->runtimeId(), runtimeId);
    return structure;
}

std::shared_ptr<TypeConcept> DefinitionsReader::readTypeConcept() {
    // The nil id finds the placeholder concept, which has no body.
    const UUId runtimeId = _stream->readUUId();
    if (auto known = _definitions->queryConcept(runtimeId))
        return known;
    Head head = readHead(*_stream);
    std::shared_ptr<TypeConcept> parent;
    // The parent is a full type record and may be declared right here for the first time. For a
    // chain A, B, C with C listed first, C's head is read, then B's record with A's inside it, and
    // the concepts are created in the order A, B, C.
    if (_stream->readBool())
        parent = TypeConcept::cast(readType());
    auto conceptType = _definitions->createConcept(head.nameSpace, head.name, parent, head.documentation);
    checkRuntimeId("readTypeConcept", conceptType->representation(), conceptType->runtimeId(), runtimeId);
    return conceptType;
}

std::shared_ptr<TypeClub> DefinitionsReader::readTypeClub() {
    const UUId runtimeId = _stream->readUUId();
    if (auto known = _definitions->queryClub(runtimeId))
        return known;
    Head head = readHead(*_stream);
    // Unlike the other declared kinds, a club is created and checked before its record is
    // finished. Its runtime id therefore has to match while it still has no members.
    auto club = _definitions->createClub(head.nameSpace, head.name, head.documentation);
    checkRuntimeId("readTypeClub", club->representation(), club->runtimeId(), runtimeId);
    const uint64_t count = _stream->readUInt64();
    // Members are bare concept ids with no type code or declaration, so each concept must already
    // be in the registry when its id is read.
    for (uint64_t i = 0; i < count; ++i)
        _definitions->createMembership(club, _definitions->checkConcept(_stream->readUUId()));
    return club;
}

// The runtime id closes this record instead of opening it, and there is no lookup of a known one:
// each record creates an attachment. The key and document types are type records and may be ids
// alone by this point.
std::shared_ptr<Attachment> DefinitionsReader::readAttachment() {
    const UUId uuid = _stream->readUUId();
    std::string nameSpaceName = _stream->readString();
    const std::string name = _stream->readString();
    auto keyType = readType();
    auto documentType = readType();
    const std::string documentation = _stream->readString();
    const UUId runtimeId = _stream->readUUId();
    auto attachment = _definitions->createAttachment(NameSpace(uuid, std::move(nameSpaceName)), name, keyType,
                                                     documentType, documentation);
    checkRuntimeId("readAttachment", attachment->representation(), attachment->runtimeId(), runtimeId);
    return attachment;
}

} // namespace Korvid
