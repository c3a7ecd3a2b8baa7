// Writes KTL definitions to a stream: seven counted lists, type expressions by kind, literals by tag.
#include "Korvid_KTLDefinitionsWriter.h"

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
#include "Korvid_KTLTypeVisit.h"
#include "Korvid_StreamWriting.h"

namespace Korvid {

namespace {

// Serialises a set of KTL declarations field by field into a stream. The static write binds a
// writer to the stream, and writeDefinitions then puts out each list behind its count. Type
// expressions and literals are written recursively in prefix form, with a tag byte ahead of the
// content it describes. There are no separators or field names, so the order of the calls is the
// format, and a reader has to consume the same fields in the same order. An exception part way
// does not take back what was already written.
const std::string kKTLDefinitionsWriterComponent = "Korvid.KTLDefinitionsWriter";

// The type writer comes in as a callable because this free function has no writer object of its
// own. A function f with one parameter a gives f, 1, a, the type of a, then the return type.
void writePrototype(StreamWriting& stream, const KTLFunctionPrototype& prototype, auto&& writeType) {
    stream.writeString(prototype.name());
    stream.writeUInt64(prototype.parameters().size());
    for (const auto& [name, type] : prototype.parameters()) {
        stream.writeString(name);
        writeType(type);
    }
    // The return type needs no count or flag, as there is exactly one. It must not be null, since
    // writeType dereferences it.
    writeType(prototype.returnType());
}

} // namespace

// The definitions pointer is dereferenced at once, so it must not be null.
void KTLDefinitionsWriter::write(const std::shared_ptr<KTLDefinitions>& definitions, StreamWriting& stream) {
    KTLDefinitionsWriter writer(stream);
    writer.writeDefinitions(*definitions);
}

void KTLDefinitionsWriter::writeDefinitions(const KTLDefinitions& definitions) {
    // An empty list still writes its count of 0; without it the reader would take the next list's
    // count for this one.
    _stream.writeUInt64(definitions.concepts.size());
    for (const auto& ktlConcept : definitions.concepts) {
        writeTypeName(ktlConcept->typeName());
        // The flag tells the reader whether a reference or the documentation comes next. Concepts
        // go out in the order they are held, so a child may precede its parent.
        _stream.writeBool(ktlConcept->parent() != nullptr);
        if (ktlConcept->parent())
            writeTypeReference(*ktlConcept->parent());
        _stream.writeString(ktlConcept->documentation());
        _stream.writeUUId(ktlConcept->runtimeId());
    }
    _stream.writeUInt64(definitions.clubs.size());
    for (const auto& club : definitions.clubs) {
        writeTypeName(club->typeName());
        // For clubs the members come before the documentation, while enumerations and structures
        // have it the other way round. The difference is part of the format.
        _stream.writeUInt64(club->members().size());
        for (const auto& member : club->members())
            writeTypeReference(*member);
        _stream.writeString(club->documentation());
        _stream.writeUUId(club->runtimeId());
    }
    _stream.writeUInt64(definitions.enumerations.size());
    for (const auto& enumeration : definitions.enumerations) {
        writeTypeName(enumeration->typeName());
        _stream.writeString(enumeration->documentation());
        _stream.writeUInt64(enumeration->members().size());
        for (const auto& enumerationCase : enumeration->members()) {
            _stream.writeString(enumerationCase->name());
            _stream.writeString(enumerationCase->documentation());
        }
        // The runtime id closes each record in the first five lists.
        _stream.writeUUId(enumeration->runtimeId());
    }
    _stream.writeUInt64(definitions.structures.size());
    for (const auto& structure : definitions.structures) {
        writeTypeName(structure->typeName());
        _stream.writeString(structure->documentation());
        _stream.writeUInt64(structure->fields().size());
        for (const auto& field : structure->fields()) {
            _stream.writeString(field->name());
            writeType(field->type());
            // There is no presence flag for a default. A field without one must hold a None
            // literal, because a null pointer makes writeLiteralBase throw.
            writeLiteralBase(field->defaultValue());
            _stream.writeString(field->documentation());
        }
        _stream.writeUUId(structure->runtimeId());
    }
    _stream.writeUInt64(definitions.attachments.size());
    for (const auto& attachment : definitions.attachments) {
        writeTypeName(attachment->typeName());
        // The key goes through writeTypeReference, which puts out the same bytes as writeType does
        // for a reference, tag included.
        writeTypeReference(*attachment->keyType());
        writeType(attachment->documentType());
        _stream.writeString(attachment->documentation());
        _stream.writeUUId(attachment->runtimeId());
    }
    // Wraps the member function so that writePrototype can call it; both pool loops share it.
    const auto type = [this](const std::shared_ptr<KTLType>& t) { writeType(t); };
    _stream.writeUInt64(definitions.functionPools.size());
    for (const auto& pool : definitions.functionPools) {
        // Pools are identified by their own uuid and name, and have neither a namespace nor a
        // runtime id in the stream.
        _stream.writeUUId(pool->uuid());
        _stream.writeString(pool->name());
        _stream.writeUInt64(pool->functions().size());
        for (const auto& function : pool->functions()) {
            writePrototype(_stream, *function->prototype(), type);
            _stream.writeString(function->documentation());
        }
        _stream.writeString(pool->documentation());
    }
    _stream.writeUInt64(definitions.attachmentFunctionPools.size());
    for (const auto& pool : definitions.attachmentFunctionPools) {
        _stream.writeUUId(pool->uuid());
        _stream.writeString(pool->name());
        _stream.writeUInt64(pool->functions().size());
        for (const auto& function : pool->functions()) {
            // The mutable flag comes ahead of the prototype and is the only field that plain pool
            // functions lack.
            _stream.writeBool(function->isMutable());
            writePrototype(_stream, *function->prototype(), type);
            _stream.writeString(function->documentation());
        }
        _stream.writeString(pool->documentation());
    }
}

// The namespace is written in full with each name, uuid first, so a name can be read without any
// earlier table.
void KTLDefinitionsWriter::writeTypeName(const TypeName& typeName) {
    _stream.writeUUId(typeName.nameSpace().uuid());
    _stream.writeString(typeName.nameSpace().name());
    _stream.writeString(typeName.name());
}

// The tag is written here and not by the caller, so a reference looks the same alone or inside a
// type expression.
void KTLDefinitionsWriter::writeTypeReference(const KTLTypeReference& reference) {
    _stream.writeUInt8(KTLStreamKindReference);
    writeTypeName(reference.typeName());
    _stream.writeUInt8(valueReferenceDomain(reference.domain()));
}

// Each branch writes its tag before anything else, since the tag decides how the bytes after it
// are read. The pointer must not be null.
void KTLDefinitionsWriter::writeType(const std::shared_ptr<KTLType>& type) {
    // Used by the types with a variable number of members. A tuple of A and B gives the tuple tag,
    // 2, then A and B.
    const auto members = [&](const std::vector<std::shared_ptr<KTLType>>& types) {
        _stream.writeUInt64(types.size());
        for (const auto& member : types)
            writeType(member);
    };
    // Used by containers with a single element type, which need no count. A vector of optional T
    // gives the vector tag, the optional tag, then the reference to T.
    const auto one = [&](KTLStreamKind kind, const auto& composite) {
        _stream.writeUInt8(kind);
        writeType(composite.elementType());
    };
    visitKTLType(*type, Overloaded{
        [&](const KTLTypeReference& reference) { writeTypeReference(reference); },
        [&](const KTLTypeKey& key) {
            _stream.writeUInt8(KTLStreamKindKey);
            writeTypeReference(*key.elementType());
        },
        [&](const KTLTypeVec& vec) {
            _stream.writeUInt8(KTLStreamKindVec);
            writeTypeReference(*vec.elementType());
            // The size follows the element, so the reader learns the element type first.
            _stream.writeUInt64(vec.size());
        },
        [&](const KTLTypeMat& mat) {
            _stream.writeUInt8(KTLStreamKindMat);
            writeTypeReference(*mat.elementType());
            // Columns, then rows: both are plain 64-bit counts, so a reader that swapped them
            // would notice nothing.
            _stream.writeUInt64(mat.columns());
            _stream.writeUInt64(mat.rows());
        },
        [&](const KTLTypeTuple& tuple) {
            _stream.writeUInt8(KTLStreamKindTuple);
            members(tuple.types());
        },
        [&](const KTLTypeOptional& optional) { one(KTLStreamKindOptional, optional); },
        [&](const KTLTypeVector& vector) { one(KTLStreamKindVector, vector); },
        [&](const KTLTypeSet& set) { one(KTLStreamKindSet, set); },
        [&](const KTLTypeMap& map) {
            // Key and element are always both present, so no count is written, and only their
            // order tells them apart.
            _stream.writeUInt8(KTLStreamKindMap);
            writeType(map.keyType());
            writeType(map.elementType());
        },
        [&](const KTLTypeVariant& variant) {
            _stream.writeUInt8(KTLStreamKindVariant);
            members(variant.types());
        },
        [&](const KTLTypeXArray& xarray) { one(KTLStreamKindXArray, xarray); },
        [&](StrayKTLType) { throw KTLErrors::unhandledType(kKTLDefinitionsWriterComponent, "writeType", type->representation()); },
    });
}

// Tag 1 marks a single value and tag 0 a list. A list of two values gives 0, 2, and then for each
// one 1, its domain and its text. A null literal fails both casts and throws, at any depth.
void KTLDefinitionsWriter::writeLiteralBase(const std::shared_ptr<KTLLiteral>& literal) {
    if (const auto* value = dynamic_cast<const KTLLiteralValue*>(literal.get())) {
        _stream.writeUInt8(1);
        _stream.writeUInt8(valueLiteralDomain(value->domain()));
        _stream.writeString(value->value());
    } else if (const auto* list = dynamic_cast<const KTLLiteralList*>(literal.get())) {
        _stream.writeUInt8(0);
        // An empty list is written as tag 0 and count 0, which keeps it distinct from a None
        // value.
        _stream.writeUInt64(list->members().size());
        for (const auto& member : list->members())
            writeLiteralBase(member);
    } else {
        throw KTLErrors::unhandledType(kKTLDefinitionsWriterComponent, "writeLiteralBase", "KTLLiteral");
    }
}

// The number of the enumerator goes into the stream, so renumbering the domains would change the
// format.
uint8_t KTLDefinitionsWriter::valueReferenceDomain(KTLTypeReferenceDomain domain) const {
    const auto number = static_cast<int32_t>(domain);
    // Checked before the narrowing cast, which would otherwise turn 256 into 0. The bounds admit
    // seven domains, 0 to 6.
    if (number < 0 || number > 6)
        throw KTLErrors::unknownValueForType(kKTLDefinitionsWriterComponent, "valueReferenceDomain", "KTLTypeReferenceDomain");
    return static_cast<uint8_t>(number);
}

// Works like valueReferenceDomain, with eight literal domains, 0 to 7. A domain numbered 8 would
// throw until the bound is raised.
uint8_t KTLDefinitionsWriter::valueLiteralDomain(KTLLiteralDomain domain) const {
    const auto number = static_cast<int32_t>(domain);
    if (number < 0 || number > 7)
        throw KTLErrors::unknownValueForType(kKTLDefinitionsWriterComponent, "valueLiteralDomain", "KTLLiteralDomain");
    return static_cast<uint8_t>(number);
}

} // namespace Korvid
