// Writes a type in the type stream layout: its code, then by kind its parameters, counts and sizes.
#include "Korvid_TypeWriter.h"

#include "Korvid_DepthGuard.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_Type.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kTypeWriterComponent = "Korvid.TypeWriter";
} // namespace

TypeWriter::TypeWriter(StreamWriting& stream) : _stream(&stream) {}

void TypeWriter::write(const std::shared_ptr<Type>& type, StreamWriting& stream) {
    TypeWriter(stream).writeType(type);
}

void TypeWriter::writeType(const std::shared_ptr<Type>& type) {
    // The last parameter of a kind is followed in this loop, so chains of
    // optionals, vectors, keys or map elements take no call level each.
    const uint64_t level = _level;
    std::shared_ptr<Type> current = type;
    while (current) {
        if (++_level > WalkLevel::maximumLevels)
            throw DepthGuard::refusal(kTypeWriterComponent, "type", WalkLevel::maximumLevels, "writeType");
        const TypeCode code = current->typeCode();
        if (static_cast<uint8_t>(code) > static_cast<uint8_t>(TypeCode::AnyConcept))
            throw PanicErrors::unhandledType(kTypeWriterComponent, "writeType", current);
        _stream->writeUInt8(static_cast<uint8_t>(code));

        std::shared_ptr<Type> next;
        const auto members = [&](const std::vector<std::shared_ptr<Type>>& types) {
            _stream->writeUInt64(types.size());
            for (const auto& member : types)
                writeType(member);
        };
        visitType(*current, Overloaded{
            [&](const TypeVec& vec) {
                writeType(vec.elementType());
                _stream->writeUInt64(vec.size());
            },
            [&](const TypeMat& mat) {
                writeType(mat.elementType());
                _stream->writeUInt64(mat.columns());
                _stream->writeUInt64(mat.rows());
            },
            [&](const TypeTuple& tuple) { members(tuple.types()); },
            // A variant goes in its declared order, not the sorted one.
            [&](const TypeVariant& variant) { members(variant.types()); },
            [&](const TypeOptional& optional) { next = optional.elementType(); },
            [&](const TypeVector& vector) { next = vector.elementType(); },
            [&](const TypeSet& set) { next = set.elementType(); },
            [&](const TypeXArray& xarray) { next = xarray.elementType(); },
            [&](const TypeKey& key) { next = key.elementType(); },
            [&](const TypeMap& map) {
                writeType(map.keyType());
                next = map.elementType();
            },
            // Declared kinds travel by id; a reader resolves them in its registry.
            [&](const TypeOfCategory<TypeCategory::Declared> auto&) { _stream->writeUUId(current->runtimeId()); },
            [&](const TypeConcept&) { _stream->writeUUId(current->runtimeId()); },
            [&](const TypeClub&) { _stream->writeUUId(current->runtimeId()); },
            // The keyword kinds (void to blob, any, any_concept): the code is all.
            [](const PrimitiveType auto&) {},
            [](const TypeAny&) {},
            [](const TypeAnyConcept&) {},
            // Refused above.
            [&](StrayType) { throw PanicErrors::unhandledType(kTypeWriterComponent, "writeType", current); },
        });
        current = std::move(next);
    }
    _level = level;
}

} // namespace Korvid
