/*
 * Carries types, attachments and values from one set of definitions to another whose runtime ids
 * may differ. Creating a mapper pairs the declarations of both sides by name, and fails if the
 * target lacks a name the source has. Types are then rebuilt recursively, with declared types
 * looked up in the target. Values take a longer path: they are encoded to a temporary binary blob
 * with ids already translated, then decoded against the target's definitions. The two id maps
 * filled at creation serve all later calls.
 */
#include "Korvid_DefinitionsMapper.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_NumericArray.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeWriter.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDecoder.h"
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
#include "Korvid_ValueXArray.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.DefinitionsMapper";

// Name -> runtime id of a list of declarations; the first of a name wins.
template <typename T, typename Name>
std::map<std::string, UUId> byName(const std::vector<std::shared_ptr<T>>& declarations, Name name) {
    // The ordered map gives pair its ascending name order, and emplace leaves an entry alone when
    // its name is already present.
    std::map<std::string, UUId> names;
    for (const auto& declaration : declarations)
        names.emplace(name(*declaration), declaration->runtimeId());
    return names;
}

// Pairs the source's names with the target's, in ascending name order, so
// that the first missing name is the one reported.
void pair(const std::map<std::string, UUId>& source, const std::map<std::string, UUId>& target,
          std::map<UUId, UUId>& map, const std::string& prefix, const std::string& suffix) {
    // Only the source drives the loop, so names that exist in the target alone are ignored.
    for (const auto& [name, runtimeId] : source) {
        auto found = target.find(name);
        if (found == target.end())
            throw std::logic_error(prefix + name + suffix);
        // The key is the source's id and the value the target's, so lookups work in that one
        // direction. Entries added before a missing name throws stay in the map, but make then
        // never returns the mapper.
        map.emplace(runtimeId, found->second);
    }
}

// Uses the representation as the name to match on, so two declarations pair up when their
// representations are equal, whatever their runtime ids are.
template <typename T>
std::map<std::string, UUId> typesByName(const std::vector<std::shared_ptr<T>>& types) {
    return byName(types, [](const T& type) { return type.representation(); });
}

// The placeholder concept (nil id) is the same object in every registry,
// which answers it for the nil id; it maps to itself.
UUId mapped(const std::map<UUId, UUId>& map, const UUId& runtimeId) {
    if (!runtimeId.isValid())
        return runtimeId;
    // Throws std::out_of_range for a valid id that was not among the source's declarations.
    return map.at(runtimeId);
}

// The cast is unchecked: the caller must already have matched the value's type code to Kind, as
// the switch in writeValue does.
template <class Kind>
const typename Kind::Payload& payload(const Value& value) {
    return static_cast<const Kind&>(value).value();
}

} // namespace

// Leaves both id maps empty. The mapper can translate declared types only after mapTypes has run,
// which make takes care of.
DefinitionsMapper::DefinitionsMapper(Private, std::shared_ptr<Definitions> source, std::shared_ptr<Definitions> target)
    : _source(std::move(source)), _target(std::move(target)) {}

std::shared_ptr<DefinitionsMapper> DefinitionsMapper::make(const std::shared_ptr<Definitions>& source,
                                                           const std::shared_ptr<Definitions>& target) {
    auto mapper = std::make_shared<DefinitionsMapper>(Private{}, source, target);
    mapper->mapTypes();
    return mapper;
}

// The four kinds share one map, since runtime ids are its keys, but each kind is paired on its
// own. A structure therefore never matches an enumeration of the same name. The order of the calls
// decides which missing declaration is reported first.
void DefinitionsMapper::mapTypes() {
    pair(typesByName(_source->concepts()), typesByName(_target->concepts()), _typeMap, "concept not found ", "");
    pair(typesByName(_source->clubs()), typesByName(_target->clubs()), _typeMap, "club not found ", "");
    pair(typesByName(_source->enumerations()), typesByName(_target->enumerations()), _typeMap,
         "enumeration not found ", "");
    pair(typesByName(_source->structures()), typesByName(_target->structures()), _typeMap,
         "structure not found ", "");
    mapAttachments();
}

// Attachments are matched by identifier and kept in a map of their own, which attachment() reads.
void DefinitionsMapper::mapAttachments() {
    const auto identifier = [](const Attachment& attachment) { return attachment.identifier(); };
    pair(byName(_source->attachments(), identifier), byName(_target->attachments(), identifier), _attachmentMap,
         "attachment with ", " not found");
}

// Containers are rebuilt around their mapped element types, and declared types are replaced by the
// target's. For a vector of optional S, the calls go down from vector to optional to S, S is
// looked up in the target, and the two containers are made again around it.
std::shared_ptr<Type> DefinitionsMapper::type(const std::shared_ptr<Type>& type) const {
    const TypeCode code = type->typeCode();
    // Keeps the order of the members. This matters for variants, where writeValue records the held
    // member as an index into the source's list.
    const auto mapAll = [this](const std::vector<std::shared_ptr<Type>>& types) {
        std::vector<std::shared_ptr<Type>> result;
        result.reserve(types.size());
        for (const auto& member : types)
            result.push_back(this->type(member));
        return result;
    };
    switch (code) {
    case TypeCode::Tuple:
        return TypeTuple::make(mapAll(std::static_pointer_cast<TypeTuple>(type)->types()));
    case TypeCode::Optional:
        return TypeOptional::make(this->type(std::static_pointer_cast<TypeOptional>(type)->elementType()));
    case TypeCode::Vector:
        return TypeVector::make(this->type(std::static_pointer_cast<TypeVector>(type)->elementType()));
    case TypeCode::Set:
        return TypeSet::make(this->type(std::static_pointer_cast<TypeSet>(type)->elementType()));
    case TypeCode::Map: {
        const auto map = std::static_pointer_cast<TypeMap>(type);
        // A statement of its own, so that the key type is mapped before the element type. As two
        // arguments of one call, their order would be unspecified, and so would the error reported
        // when both fail.
        auto keyType = this->type(map->keyType());
        return TypeMap::make(keyType, this->type(map->elementType()));
    }
    case TypeCode::XArray:
        // Mapped like every other container, so that its values decode
        // against the target's declarations.
        return TypeXArray::make(this->type(std::static_pointer_cast<TypeXArray>(type)->elementType()));
    case TypeCode::Variant:
        return TypeVariant::make(mapAll(std::static_pointer_cast<TypeVariant>(type)->types()));
    case TypeCode::Key:
        return TypeKey::make(this->type(std::static_pointer_cast<TypeKey>(type)->elementType()));
    case TypeCode::Enumeration:
        // Two steps: the map turns the source's id into the target's, and the target then yields
        // its own declaration for that id. An id unknown to the source throws std::out_of_range at
        // the first step.
        return _target->checkEnumeration(_typeMap.at(type->runtimeId()));
    case TypeCode::Structure:
        return _target->checkStructure(_typeMap.at(type->runtimeId()));
    case TypeCode::Concept:
        // Goes through mapped, unlike the other declared kinds, because the placeholder concept's
        // nil id must pass through unchanged instead of being looked up.
        return _target->checkConcept(mapped(_typeMap, type->runtimeId()));
    case TypeCode::Club:
        return _target->checkClub(_typeMap.at(type->runtimeId()));
    default:
        // Relies on AnyConcept having the highest known code. A new code placed after it throws
        // here until it is handled, while one placed before it without a case of its own would be
        // returned unmapped.
        if (static_cast<uint8_t>(code) > static_cast<uint8_t>(TypeCode::AnyConcept))
            throw PanicErrors::unhandledTypeCode(kComponent, "type", static_cast<uint8_t>(code));
        // Scalars, vec, mat, any and any_concept are the same in every registry.
        return type;
    }
}

// Throws std::out_of_range when the attachment's runtime id is not one of the source's.
std::shared_ptr<Attachment> DefinitionsMapper::attachment(const std::shared_ptr<Attachment>& attachment) const {
    return _target->checkAttachment(_attachmentMap.at(attachment->runtimeId()));
}

// Builds a new value by a round trip through bytes: writeValue encodes with the target's ids, and
// the decoder reads the result against the target's definitions.
std::shared_ptr<Value> DefinitionsMapper::value(const std::shared_ptr<Value>& value) const {
    const auto codec = StreamTokenBinaryCodec::instance();
    WriterState state{codec->createEncoder(), _typeMap};
    writeValue(state, value);
    const Blob blob = state.encoder->endEncoding();
    // The mapped type has to be passed in, because the stream does not record the type of the
    // outermost value.
    return ValueDecoder::decode(blob, codec, type(value->type()), _target, false);
}

// Writes the value depth first. The byte layout of each case must agree with what ValueDecoder
// reads for the mapped type, so a change here needs the same change there. Types are not written,
// except inside an any.
void DefinitionsMapper::writeValue(WriterState& state, const std::shared_ptr<Value>& value) const {
    StreamWriting& stream = *state.encoder;
    const Value& v = *value;
    switch (v.typeCode()) {
    // Void has no content, so nothing reaches the stream.
    case TypeCode::Void:
        return;
    case TypeCode::Bool:
        return stream.writeBool(payload<ValueBool>(v));
    case TypeCode::UInt8:
        return stream.writeUInt8(payload<ValueUInt8>(v));
    case TypeCode::UInt16:
        return stream.writeUInt16(payload<ValueUInt16>(v));
    case TypeCode::UInt32:
        return stream.writeUInt32(payload<ValueUInt32>(v));
    case TypeCode::UInt64:
        return stream.writeUInt64(payload<ValueUInt64>(v));
    case TypeCode::Int8:
        return stream.writeInt8(payload<ValueInt8>(v));
    case TypeCode::Int16:
        return stream.writeInt16(payload<ValueInt16>(v));
    case TypeCode::Int32:
        return stream.writeInt32(payload<ValueInt32>(v));
    case TypeCode::Int64:
        return stream.writeInt64(payload<ValueInt64>(v));
    case TypeCode::Float:
        return stream.writeFloat(payload<ValueFloat>(v));
    case TypeCode::Double:
        return stream.writeDouble(payload<ValueDouble>(v));
    case TypeCode::BlobId:
        return stream.writeBlobId(payload<ValueBlobId>(v));
    case TypeCode::CommitId:
        return stream.writeCommitId(payload<ValueCommitId>(v));
    case TypeCode::UUId:
        return stream.writeUUId(payload<ValueUUId>(v));
    case TypeCode::String:
        return stream.writeString(static_cast<const ValueString&>(v).string());
    case TypeCode::Blob:
        return stream.writeBlob(static_cast<const ValueBlob&>(v).blob());
    case TypeCode::Vec:
        return static_cast<const ValueVec&>(v).numericArray()->write("writeVec", state.encoder);
    case TypeCode::Mat:
        return static_cast<const ValueMat&>(v).numericArray()->write("writeMat", state.encoder);
    // No count is written, since the tuple's type already fixes how many elements follow.
    case TypeCode::Tuple: {
        const auto& tuple = static_cast<const ValueTuple&>(v);
        for (uint64_t i = 0; i < tuple.size(); ++i)
            writeValue(state, tuple.at(i));
        return;
    }
    case TypeCode::Optional: {
        const auto& optional = static_cast<const ValueOptional&>(v);
        // The flag comes first and tells the reader whether a value follows; a nil optional is the
        // flag alone.
        stream.writeBool(!optional.isNil());
        if (!optional.isNil())
            writeValue(state, optional.unwrap());
        return;
    }
    case TypeCode::Vector: {
        const auto& vector = static_cast<const ValueVector&>(v);
        const uint64_t n = vector.size();
        // The length is not part of the vector's type, so it must precede the elements. An empty
        // vector writes just a zero count.
        stream.writeUInt64(n);
        for (uint64_t i = 0; i < n; ++i)
            writeValue(state, vector.at(i));
        return;
    }
    case TypeCode::Set: {
        const auto& elements = static_cast<const ValueSet&>(v).elements();
        stream.writeUInt64(elements.size());
        for (const auto& element : elements)
            writeValue(state, element);
        return;
    }
    case TypeCode::Map: {
        const auto& entries = static_cast<const ValueMap&>(v).entries();
        stream.writeUInt64(entries.size());
        // Each key is followed directly by its element, and the count written before is of pairs,
        // not of values.
        for (const auto& [key, element] : entries) {
            writeValue(state, key);
            writeValue(state, element);
        }
        return;
    }
    case TypeCode::XArray: {
        // Three lists follow, each with its own count because their lengths can differ. With 3
        // positions, 1 disabled position and 2 values, the stream holds 3 and three ids, 1 and one
        // id, then 2 and two pairs of id and value.
        const ValueXArrayLayout layout = static_cast<const ValueXArray&>(v).layout();
        stream.writeUInt64(layout.positions.size());
        for (const auto& position : layout.positions)
            stream.writeUUId(position);
        stream.writeUInt64(layout.disabledPositions.size());
        for (const auto& position : layout.disabledPositions)
            stream.writeUUId(position);
        stream.writeUInt64(layout.values.size());
        for (const auto& [position, element] : layout.values) {
            stream.writeUUId(position);
            writeValue(state, element);
        }
        return;
    }
    case TypeCode::Any: {
        const auto& any = static_cast<const ValueAny&>(v);
        stream.writeBool(!any.isNil());
        if (any.isNil())
            return;
        // The type any says nothing about its content, so the held value's type is written between
        // the flag and the value.
        const auto held = any.unwrap();
        // The mapped type, so that declared types resolve against the target.
        TypeWriter::write(type(held->type()), state.encoder);
        return writeValue(state, held);
    }
    case TypeCode::Variant: {
        const auto& variant = static_cast<const ValueVariant&>(v);
        const auto& held = variant.unwrap();
        const auto heldType = held->type();
        // The lookup uses the source's variant and the unmapped held type. Mixing in a mapped type
        // here would compare declarations from two different sets.
        const auto index = variant.typeVariant()->queryIndex(heldType);
        if (!index)
            throw TypeErrors::variantTypeNotMember(kComponent, "writeVariant", variant.typeVariant(), heldType);
        // The member index goes before the value, since it tells the reader which type to decode
        // next.
        stream.writeUInt8(*index);
        return writeValue(state, held);
    }
    case TypeCode::Enumeration: {
        // By position: read back as the case at that position of the target's enumeration.
        const auto& enumeration = static_cast<const ValueEnumeration&>(v);
        return stream.writeUInt8(enumeration.typeEnumeration()->index(enumeration.enumerationCase()));
    }
    case TypeCode::Structure: {
        const auto& structure = static_cast<const ValueStructure&>(v);
        // Values are fetched by name but written in the field order of the source's structure
        // type, with neither names nor a count.
        for (const auto& field : structure.typeStructure()->fields())
            writeValue(state, structure.at(field->name()));
        return;
    }
    case TypeCode::Key: {
        const auto& key = static_cast<const ValueKey&>(v);
        // The instance id is carried over as it is; only the concept's id is translated, and a nil
        // concept id stays nil.
        stream.writeUUId(key.instanceId());
        stream.writeUUId(mapped(state.typeMap, key.typeConcept()->runtimeId()));
        return;
    }
    // Reached by codes without a case above, such as Concept and Club.
    default:
        throw PanicErrors::unhandledType(kComponent, "writeValue", v.type());
    }
}

} // namespace Korvid
