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
#include "Korvid_TypeXArray.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.TypeWriter";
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
            throw DepthGuard::refusal(kComponent, "type", WalkLevel::maximumLevels, "writeType");
        const TypeCode code = current->typeCode();
        if (static_cast<uint8_t>(code) > static_cast<uint8_t>(TypeCode::AnyConcept))
            throw PanicErrors::unhandledType(kComponent, "writeType", current);
        _stream->writeUInt8(static_cast<uint8_t>(code));

        std::shared_ptr<Type> next;
        switch (code) {
        case TypeCode::Vec: {
            const auto vec = std::static_pointer_cast<TypeVec>(current);
            writeType(vec->elementType());
            _stream->writeUInt64(vec->size());
            break;
        }
        case TypeCode::Mat: {
            const auto mat = std::static_pointer_cast<TypeMat>(current);
            writeType(mat->elementType());
            _stream->writeUInt64(mat->columns());
            _stream->writeUInt64(mat->rows());
            break;
        }
        case TypeCode::Tuple:
        case TypeCode::Variant: {
            // A variant goes in its declared order, not the sorted one.
            const auto& members = code == TypeCode::Tuple ? std::static_pointer_cast<TypeTuple>(current)->types()
                                                          : std::static_pointer_cast<TypeVariant>(current)->types();
            _stream->writeUInt64(members.size());
            for (const auto& member : members)
                writeType(member);
            break;
        }
        case TypeCode::Optional:
            next = std::static_pointer_cast<TypeOptional>(current)->elementType();
            break;
        case TypeCode::Vector:
            next = std::static_pointer_cast<TypeVector>(current)->elementType();
            break;
        case TypeCode::Set:
            next = std::static_pointer_cast<TypeSet>(current)->elementType();
            break;
        case TypeCode::XArray:
            next = std::static_pointer_cast<TypeXArray>(current)->elementType();
            break;
        case TypeCode::Key:
            next = std::static_pointer_cast<TypeKey>(current)->elementType();
            break;
        case TypeCode::Map: {
            const auto map = std::static_pointer_cast<TypeMap>(current);
            writeType(map->keyType());
            next = map->elementType();
            break;
        }
        case TypeCode::Enumeration:
        case TypeCode::Structure:
        case TypeCode::Concept:
        case TypeCode::Club:
            // Declared kinds travel by id; a reader resolves them in its registry.
            _stream->writeUUId(current->runtimeId());
            break;
        default:
            // The keyword kinds (0 to 16, any, any_concept): the code is all.
            break;
        }
        current = std::move(next);
    }
    _level = level;
}

} // namespace Korvid
