#include "Korvid_TypeSizer.h"

#include "Korvid_GeneralErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_Type.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVec.h"

#include <unordered_map>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.TypeSizer";

// One call's walk. A type that shares members (a structure with two fields
// of structure T, T itself such a structure, and so on) is a small graph but
// an exponential tree, so each answer of a tuple or structure is kept by
// runtime id for the rest of the call.
class SizerWalk {
public:
    explicit SizerWalk(const StreamSizing* sizing) : _sizing(sizing) {}

    bool isSized(const std::shared_ptr<Type>& type) {
        switch (type->typeCode()) {
        case TypeCode::Bool:
        case TypeCode::UInt8:
        case TypeCode::UInt16:
        case TypeCode::UInt32:
        case TypeCode::UInt64:
        case TypeCode::Int8:
        case TypeCode::Int16:
        case TypeCode::Int32:
        case TypeCode::Int64:
        case TypeCode::Float:
        case TypeCode::Double:
        case TypeCode::BlobId:
        case TypeCode::CommitId:
        case TypeCode::UUId:
        case TypeCode::Vec:
        case TypeCode::Mat:
        case TypeCode::Enumeration:
            return true;
        case TypeCode::Tuple: {
            const auto found = _sized.find(type->runtimeId());
            if (found != _sized.end())
                return found->second;
            const WalkLevel level(WalkLevel::Walk::Types, kComponent, "isSized");
            bool sized = true;
            for (const auto& member : std::static_pointer_cast<TypeTuple>(type)->types()) {
                if (!isSized(member)) {
                    sized = false;
                    break;
                }
            }
            _sized.emplace(type->runtimeId(), sized);
            return sized;
        }
        case TypeCode::Structure: {
            const auto found = _sized.find(type->runtimeId());
            if (found != _sized.end())
                return found->second;
            const WalkLevel level(WalkLevel::Walk::Types, kComponent, "isSized");
            bool sized = true;
            for (const auto& field : TypeStructure::cast(type)->fields()) {
                if (!isSized(field->type())) {
                    sized = false;
                    break;
                }
            }
            _sized.emplace(type->runtimeId(), sized);
            return sized;
        }
        default:
            return false;
        }
    }

    uint64_t sizeOf(const std::shared_ptr<Type>& type) {
        if (!isSized(type))
            throw TypeErrors::notFixedSize(kComponent, "sizeOf", type);
        const StreamSizing& sizing = *_sizing;
        switch (type->typeCode()) {
        case TypeCode::Bool:
            return sizing.sizeOfBool();
        case TypeCode::UInt8:
            return sizing.sizeOfUInt8();
        case TypeCode::UInt16:
            return sizing.sizeOfUInt16();
        case TypeCode::UInt32:
            return sizing.sizeOfUInt32();
        case TypeCode::UInt64:
            return sizing.sizeOfUInt64();
        case TypeCode::Int8:
            return sizing.sizeOfInt8();
        case TypeCode::Int16:
            return sizing.sizeOfInt16();
        case TypeCode::Int32:
            return sizing.sizeOfInt32();
        case TypeCode::Int64:
            return sizing.sizeOfInt64();
        case TypeCode::Float:
            return sizing.sizeOfFloat();
        case TypeCode::Double:
            return sizing.sizeOfDouble();
        case TypeCode::BlobId:
            return sizing.sizeOfBlobId();
        case TypeCode::CommitId:
            return sizing.sizeOfCommitId();
        case TypeCode::UUId:
            return sizing.sizeOfUUId();
        case TypeCode::Enumeration:
            // An enum travels as its case index.
            return sizing.sizeOfUInt8();
        case TypeCode::Vec: {
            const auto vec = std::static_pointer_cast<TypeVec>(type);
            return TypeSizer::sizeOfArray(vec->elementType()->typeCode(), vec->size(), sizing);
        }
        case TypeCode::Mat: {
            const auto mat = std::static_pointer_cast<TypeMat>(type);
            return TypeSizer::sizeOfArray(mat->elementType()->typeCode(), mat->count(), sizing);
        }
        case TypeCode::Tuple: {
            const auto found = _sizes.find(type->runtimeId());
            if (found != _sizes.end())
                return found->second;
            const WalkLevel level(WalkLevel::Walk::Types, kComponent, "sizeOf");
            uint64_t size = 0;
            for (const auto& member : std::static_pointer_cast<TypeTuple>(type)->types())
                size = checkedSum(type, size, sizeOf(member));
            _sizes.emplace(type->runtimeId(), size);
            return size;
        }
        case TypeCode::Structure: {
            const auto found = _sizes.find(type->runtimeId());
            if (found != _sizes.end())
                return found->second;
            const WalkLevel level(WalkLevel::Walk::Types, kComponent, "sizeOf");
            uint64_t size = 0;
            for (const auto& field : TypeStructure::cast(type)->fields())
                size = checkedSum(type, size, sizeOf(field->type()));
            _sizes.emplace(type->runtimeId(), size);
            return size;
        }
        default:
            // isSized admits no other kind.
            throw TypeErrors::notFixedSize(kComponent, "sizeOfType", type);
        }
    }

private:
    // Members of huge vec and mat types could otherwise wrap the sum and
    // under-report the bytes a value takes.
    static uint64_t checkedSum(const std::shared_ptr<Type>& type, uint64_t a, uint64_t b) {
        uint64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum))
            throw GeneralErrors::error(kComponent,
                                       "the size of " + type->representation() + " exceeds 2^64 - 1 bytes [sizeOf].");
        return sum;
    }

    const StreamSizing* _sizing;
    std::unordered_map<UUId, bool> _sized;
    std::unordered_map<UUId, uint64_t> _sizes;
};
} // namespace

bool TypeSizer::isSized(const std::shared_ptr<Type>& type) { return SizerWalk(nullptr).isSized(type); }

uint64_t TypeSizer::sizeOf(const std::shared_ptr<Type>& type, const StreamSizing& sizing) {
    return SizerWalk(&sizing).sizeOf(type);
}

uint64_t TypeSizer::sizeOfArray(TypeCode code, uint64_t count, const StreamSizing& sizing) {
    switch (code) {
    case TypeCode::UInt8:
        return sizing.sizeOfUInt8s(count);
    case TypeCode::UInt16:
        return sizing.sizeOfUInt16s(count);
    case TypeCode::UInt32:
        return sizing.sizeOfUInt32s(count);
    case TypeCode::UInt64:
        return sizing.sizeOfUInt64s(count);
    case TypeCode::Int8:
        return sizing.sizeOfInt8s(count);
    case TypeCode::Int16:
        return sizing.sizeOfInt16s(count);
    case TypeCode::Int32:
        return sizing.sizeOfInt32s(count);
    case TypeCode::Int64:
        return sizing.sizeOfInt64s(count);
    case TypeCode::Float:
        return sizing.sizeOfFloats(count);
    case TypeCode::Double:
        return sizing.sizeOfDoubles(count);
    default:
        throw PanicErrors::unhandledTypeCode(kComponent, "sizeOfArray", typeCodeName(static_cast<uint8_t>(code)));
    }
}

} // namespace Korvid
