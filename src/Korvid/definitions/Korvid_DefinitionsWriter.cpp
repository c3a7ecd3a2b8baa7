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
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueWriter.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kDefinitionsWriterComponent = "Korvid.DefinitionsWriter";
} // namespace

// Keeps a plain pointer to the stream, which must outlive the writer, but shares ownership of the
// registry.
DefinitionsWriter::DefinitionsWriter(StreamWriting& stream, std::shared_ptr<Definitions> definitions)
    : _stream(&stream), _definitions(std::move(definitions)) {}

void DefinitionsWriter::write(const std::shared_ptr<Definitions>& definitions, StreamWriting& stream) {
    // A temporary writer for each call, so the set of written ids is not carried from one layout
    // to the next.
    DefinitionsWriter(stream, definitions).writeAll();
}

void DefinitionsWriter::writeAll() {
    // An id left over from an earlier run would suppress its declaration, and a reader of this
    // layout would then look for a body that is not there.
    _written.clear();
    const auto types = _definitions->types();
    _stream->writeUInt64(types.size());
    // A type already written as part of an earlier one still gets its record, reduced to code and
    // id, so the number of records matches the count.
    for (const auto& type : types)
        writeType(type);

    const auto attachments = _definitions->attachments();
    _stream->writeUInt64(attachments.size());
    // writeHead does not fit here: the documentation comes after the two types, and the runtime id
    // comes last. DefinitionsReader::readAttachment follows the same order.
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
    if (static_cast<uint8_t>(code) >= typeKindCount)
        throw PanicErrors::unhandledType(kDefinitionsWriterComponent, "writeType", type);
    _stream->writeUInt8(static_cast<uint8_t>(code));

    // A declared type's id, then its body the first time only.
    const auto declared = [&](auto&& body) {
        // For a structure with two fields of the same enumeration, the first field carries the
        // enumeration's code, id, head and cases, the second only its code and id. The reader does
        // the same by asking its registry for the id.
        const UUId& runtimeId = type->runtimeId();
        _stream->writeUUId(runtimeId);
        // The placeholder concept (nil id) has no declaration: every registry
        // answers it for the nil id, so the id alone is its record.
        if (!runtimeId.isValid() || _written.count(runtimeId))
            return;
        body();
        // Marked after the body, just as the reader registers an enumeration, structure or concept
        // only after reading its body, so both sides agree on when an id counts as known.
        _written.insert(runtimeId);
    };
    // The count comes first because nothing marks the end of the list. An empty list is a lone 0.
    const auto members = [&](const std::vector<std::shared_ptr<Type>>& types) {
        _stream->writeUInt64(types.size());
        for (const auto& member : types)
            writeType(member);
    };
    // The code is already in the stream, so a handler adds only what follows it. The order within
    // each handler is part of the layout.
    visitType(*type, Overloaded{
        // The keyword kinds, any and any_concept: the code is all.
        [](const PrimitiveType auto&) {},
        [](const TypeAny&) {},
        [](const TypeAnyConcept&) {},
        [&](const TypeVec& vec) {
            // A vec of size 3 is its code, the element's whole record, then 3.
            writeType(vec.elementType());
            _stream->writeUInt64(vec.size());
        },
        [&](const TypeMat& mat) {
            // Columns go before rows: 2 columns by 3 rows ends in 2, 3. Swapped, the record would
            // still be readable but give a matrix of the other shape.
            writeType(mat.elementType());
            _stream->writeUInt64(mat.columns());
            _stream->writeUInt64(mat.rows());
        },
        [&](const TypeTuple& tuple) { members(tuple.types()); },
        // A variant goes in its declared order, not the sorted one.
        [&](const TypeVariant& variant) { members(variant.types()); },
        [&](const TypeOptional& optional) { writeType(optional.elementType()); },
        [&](const TypeVector& vector) { writeType(vector.elementType()); },
        [&](const TypeSet& set) { writeType(set.elementType()); },
        [&](const TypeXArray& xarray) { writeType(xarray.elementType()); },
        [&](const TypeKey& key) { writeType(key.elementType()); },
        [&](const TypeMap& map) {
            // Nothing in the stream labels the two records; only their order tells key from
            // element.
            writeType(map.keyType());
            writeType(map.elementType());
        },
        [&](const TypeEnumeration& enumeration) {
            declared([&] {
                writeHead(enumeration.typeName(), enumeration.documentation());
                _stream->writeUInt64(enumeration.cases().size());
                for (const auto& enumerationCase : enumeration.cases()) {
                    _stream->writeString(enumerationCase->name());
                    _stream->writeString(enumerationCase->documentation());
                }
            });
        },
        [&](const TypeStructure& structure) {
            declared([&] {
                writeHead(structure.typeName(), structure.documentation());
                _stream->writeUInt64(structure.fields().size());
                for (const auto& field : structure.fields()) {
                    _stream->writeString(field->name());
                    _stream->writeString(field->documentation());
                    writeType(field->type());
                    // The flag is written either way, so that the reader knows whether a value or
                    // the next field follows. The value goes after the field's type, which the
                    // reader needs to decode it.
                    _stream->writeBool(field->defaultValue() != nullptr);
                    if (field->defaultValue())
                        ValueWriter::write(field->defaultValue(), *_stream);
                }
            });
        },
        [&](const TypeConcept& conceptType) {
            declared([&] {
                writeHead(conceptType.typeName(), conceptType.documentation());
                // The parent goes in as a full record, with its own declaration and ancestors if
                // they have not been written yet. The reader thus has the parent before it creates
                // the child.
                _stream->writeBool(conceptType.parent() != nullptr);
                if (conceptType.parent())
                    writeType(conceptType.parent());
            });
        },
        [&](const TypeClub& club) {
            declared([&] {
                writeHead(club.typeName(), club.documentation());
                // One list serves both the count and the loop. Members are ids without code or
                // declaration, so a concept's declaration has to reach the stream by way of its
                // own type record.
                const auto clubMembers = club.members();
                _stream->writeUInt64(clubMembers.size());
                for (const auto& member : clubMembers)
                    _stream->writeUUId(member->runtimeId());
            });
        },
        // Refused above, before the code.
        [](StrayType) {},
    });
}

// Must stay in step with readHead in the reader. The runtime id is not part of it, as `declared`
// has written that already.
void DefinitionsWriter::writeHead(const TypeName& typeName, const std::string& documentation) {
    _stream->writeUUId(typeName.nameSpace().uuid());
    _stream->writeString(typeName.nameSpace().name());
    _stream->writeString(typeName.name());
    _stream->writeString(documentation);
}

} // namespace Korvid
