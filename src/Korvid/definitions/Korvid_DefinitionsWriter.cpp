// Writes a whole registry to a stream: its counted declared types, then its counted attachments.
#include "Korvid_DefinitionsWriter.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueWriter.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.DefinitionsWriter";
} // namespace

DefinitionsWriter::DefinitionsWriter(StreamWriting& stream, std::shared_ptr<Definitions> definitions)
    : _stream(&stream), _definitions(std::move(definitions)) {}

void DefinitionsWriter::write(const std::shared_ptr<Definitions>& definitions, StreamWriting& stream) {
    DefinitionsWriter(stream, definitions).writeAll();
}

void DefinitionsWriter::writeAll() {
    _written.clear();
    const auto types = _definitions->types();
    _stream->writeUInt64(types.size());
    for (const auto& type : types)
        writeType(type);

    const auto attachments = _definitions->attachments();
    _stream->writeUInt64(attachments.size());
    for (const auto& attachment : attachments) {
        const TypeName& typeName = attachment->typeName();
        _stream->writeUUId(typeName.nameSpace().uuid());
        _stream->writeString(typeName.nameSpace().name());
        _stream->writeString(typeName.name());
        writeType(attachment->keyType());
        writeType(attachment->documentType());
        _stream->writeString(attachment->documentation());
        _stream->writeUUId(attachment->runtimeId());
    }
}

void DefinitionsWriter::writeType(const std::shared_ptr<Type>& type) {
    const TypeCode code = type->typeCode();
    if (static_cast<uint8_t>(code) > static_cast<uint8_t>(TypeCode::AnyConcept))
        throw PanicErrors::unhandledType(kComponent, "writeType", type);
    _stream->writeUInt8(static_cast<uint8_t>(code));

    switch (code) {
    case TypeCode::Vec: {
        const auto vec = std::static_pointer_cast<TypeVec>(type);
        writeType(vec->elementType());
        _stream->writeUInt64(vec->size());
        return;
    }
    case TypeCode::Mat: {
        const auto mat = std::static_pointer_cast<TypeMat>(type);
        writeType(mat->elementType());
        _stream->writeUInt64(mat->columns());
        _stream->writeUInt64(mat->rows());
        return;
    }
    case TypeCode::Tuple:
    case TypeCode::Variant: {
        // A variant goes in its declared order, not the sorted one.
        const auto& members = code == TypeCode::Tuple ? std::static_pointer_cast<TypeTuple>(type)->types()
                                                      : std::static_pointer_cast<TypeVariant>(type)->types();
        _stream->writeUInt64(members.size());
        for (const auto& member : members)
            writeType(member);
        return;
    }
    case TypeCode::Optional:
        return writeType(std::static_pointer_cast<TypeOptional>(type)->elementType());
    case TypeCode::Vector:
        return writeType(std::static_pointer_cast<TypeVector>(type)->elementType());
    case TypeCode::Set:
        return writeType(std::static_pointer_cast<TypeSet>(type)->elementType());
    case TypeCode::XArray:
        return writeType(std::static_pointer_cast<TypeXArray>(type)->elementType());
    case TypeCode::Key:
        return writeType(std::static_pointer_cast<TypeKey>(type)->elementType());
    case TypeCode::Map: {
        const auto map = std::static_pointer_cast<TypeMap>(type);
        writeType(map->keyType());
        return writeType(map->elementType());
    }
    case TypeCode::Enumeration:
    case TypeCode::Structure:
    case TypeCode::Concept:
    case TypeCode::Club: {
        const UUId& runtimeId = type->runtimeId();
        _stream->writeUUId(runtimeId);
        // The placeholder concept (nil id) has no declaration: every registry
        // answers it for the nil id, so the id alone is its record.
        if (!runtimeId.isValid() || _written.count(runtimeId))
            return;
        writeBody(type);
        _written.insert(runtimeId);
        return;
    }
    default:
        // The keyword kinds (0 to 16, any, any_concept): the code is all.
        return;
    }
}

void DefinitionsWriter::writeHead(const TypeName& typeName, const std::string& documentation) {
    _stream->writeUUId(typeName.nameSpace().uuid());
    _stream->writeString(typeName.nameSpace().name());
    _stream->writeString(typeName.name());
    _stream->writeString(documentation);
}

void DefinitionsWriter::writeBody(const std::shared_ptr<Type>& type) {
    switch (type->typeCode()) {
    case TypeCode::Enumeration: {
        const auto enumeration = std::static_pointer_cast<TypeEnumeration>(type);
        writeHead(enumeration->typeName(), enumeration->documentation());
        _stream->writeUInt64(enumeration->cases().size());
        for (const auto& enumerationCase : enumeration->cases()) {
            _stream->writeString(enumerationCase->name());
            _stream->writeString(enumerationCase->documentation());
        }
        return;
    }
    case TypeCode::Structure: {
        const auto structure = std::static_pointer_cast<TypeStructure>(type);
        writeHead(structure->typeName(), structure->documentation());
        _stream->writeUInt64(structure->fields().size());
        for (const auto& field : structure->fields()) {
            _stream->writeString(field->name());
            _stream->writeString(field->documentation());
            writeType(field->type());
            _stream->writeBool(field->defaultValue() != nullptr);
            if (field->defaultValue())
                ValueWriter::write(field->defaultValue(), *_stream);
        }
        return;
    }
    case TypeCode::Concept: {
        const auto conceptType = std::static_pointer_cast<TypeConcept>(type);
        writeHead(conceptType->typeName(), conceptType->documentation());
        _stream->writeBool(conceptType->parent() != nullptr);
        if (conceptType->parent())
            writeType(conceptType->parent());
        return;
    }
    default: {
        const auto club = std::static_pointer_cast<TypeClub>(type);
        writeHead(club->typeName(), club->documentation());
        const auto members = club->members();
        _stream->writeUInt64(members.size());
        for (const auto& member : members)
            _stream->writeUUId(member->runtimeId());
        return;
    }
    }
}

} // namespace Korvid
