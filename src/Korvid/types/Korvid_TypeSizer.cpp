// Whether every value of a type has the same encoded size, and that size as a codec counts it.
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
#include "Korvid_TypeVisit.h"

#include <algorithm>
#include <unordered_map>

namespace Korvid {

namespace {
const std::string kTypeSizerComponent = "Korvid.TypeSizer";

// One call's walk. A type that shares members (a structure with two fields
// of structure T, T itself such a structure, and so on) is a small graph but
// an exponential tree, so each answer of a tuple or structure is kept by
// runtime id for the rest of the call.
class SizerWalk {
public:
    explicit SizerWalk(const StreamSizing* sizing) : _sizing(sizing) {}

    bool isSized(const std::shared_ptr<Type>& type) {
        return visitType(*type, Overloaded{
            [](const TypeOfCategory<TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                    TypeCategory::Identifier, TypeCategory::Array> auto&) { return true; },
            [](const TypeEnumeration&) { return true; },
            [&](const TypeTuple& tuple) {
                return remembered(_sized, *type, "isSized", [&] {
                    return std::ranges::all_of(tuple.types(), [&](const auto& member) { return isSized(member); });
                });
            },
            [&](const TypeStructure& structure) {
                return remembered(_sized, *type, "isSized", [&] {
                    return std::ranges::all_of(structure.fields(),
                                               [&](const auto& field) { return isSized(field->type()); });
                });
            },
            // Void, texts, blobs, the containers, keys and concepts vary in size.
            [](const auto&) { return false; },
        });
    }

    uint64_t sizeOf(const std::shared_ptr<Type>& type) {
        if (!isSized(type))
            throw TypeErrors::notFixedSize(kTypeSizerComponent, "sizeOf", type);
        const StreamSizing& sizing = *_sizing;
        return visitType(*type, Overloaded{
            [&](const TypeBool&) { return sizing.sizeOfBool(); },
            [&](const TypeUInt8&) { return sizing.sizeOfUInt8(); },
            [&](const TypeUInt16&) { return sizing.sizeOfUInt16(); },
            [&](const TypeUInt32&) { return sizing.sizeOfUInt32(); },
            [&](const TypeUInt64&) { return sizing.sizeOfUInt64(); },
            [&](const TypeInt8&) { return sizing.sizeOfInt8(); },
            [&](const TypeInt16&) { return sizing.sizeOfInt16(); },
            [&](const TypeInt32&) { return sizing.sizeOfInt32(); },
            [&](const TypeInt64&) { return sizing.sizeOfInt64(); },
            [&](const TypeFloat&) { return sizing.sizeOfFloat(); },
            [&](const TypeDouble&) { return sizing.sizeOfDouble(); },
            [&](const TypeBlobId&) { return sizing.sizeOfBlobId(); },
            [&](const TypeCommitId&) { return sizing.sizeOfCommitId(); },
            [&](const TypeUUId&) { return sizing.sizeOfUUId(); },
            // An enum travels as its case index.
            [&](const TypeEnumeration&) { return sizing.sizeOfUInt8(); },
            [&](const TypeVec& vec) {
                return TypeSizer::sizeOfArray(vec.elementType()->typeCode(), vec.size(), sizing);
            },
            [&](const TypeMat& mat) {
                return TypeSizer::sizeOfArray(mat.elementType()->typeCode(), mat.count(), sizing);
            },
            [&](const TypeTuple& tuple) {
                return remembered(_sizes, *type, "sizeOf", [&] {
                    uint64_t size = 0;
                    for (const auto& member : tuple.types())
                        size = checkedSum(type, size, sizeOf(member));
                    return size;
                });
            },
            [&](const TypeStructure& structure) {
                return remembered(_sizes, *type, "sizeOf", [&] {
                    uint64_t size = 0;
                    for (const auto& field : structure.fields())
                        size = checkedSum(type, size, sizeOf(field->type()));
                    return size;
                });
            },
            // isSized admits no other kind.
            [&](const auto&) -> uint64_t { throw TypeErrors::notFixedSize(kTypeSizerComponent, "sizeOfType", type); },
        });
    }

private:
    // A tuple's or structure's answer, walked once per runtime id.
    template <class Answer, class Walk>
    static Answer remembered(std::unordered_map<UUId, Answer>& known, const Type& type, const char* function,
                             Walk&& walk) {
        const auto found = known.find(type.runtimeId());
        if (found != known.end())
            return found->second;
        const WalkLevel level(WalkLevel::Walk::Types, kTypeSizerComponent, function);
        const Answer answer = walk();
        known.emplace(type.runtimeId(), answer);
        return answer;
    }

    // Members of huge vec and mat types could otherwise wrap the sum and
    // under-report the bytes a value takes.
    static uint64_t checkedSum(const std::shared_ptr<Type>& type, uint64_t a, uint64_t b) {
        uint64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum))
            throw GeneralErrors::error(kTypeSizerComponent,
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
    using K = TypeCode;
    return visitTypeCode(code, Overloaded{
        [&](TypeKind<K::UInt8>) { return sizing.sizeOfUInt8s(count); },
        [&](TypeKind<K::UInt16>) { return sizing.sizeOfUInt16s(count); },
        [&](TypeKind<K::UInt32>) { return sizing.sizeOfUInt32s(count); },
        [&](TypeKind<K::UInt64>) { return sizing.sizeOfUInt64s(count); },
        [&](TypeKind<K::Int8>) { return sizing.sizeOfInt8s(count); },
        [&](TypeKind<K::Int16>) { return sizing.sizeOfInt16s(count); },
        [&](TypeKind<K::Int32>) { return sizing.sizeOfInt32s(count); },
        [&](TypeKind<K::Int64>) { return sizing.sizeOfInt64s(count); },
        [&](TypeKind<K::Float>) { return sizing.sizeOfFloats(count); },
        [&](TypeKind<K::Double>) { return sizing.sizeOfDoubles(count); },
        // Arrays are of numbers.
        [&]<class Kind>(Kind) -> uint64_t requires(!NumericKind<Kind>) {
            throw PanicErrors::unhandledTypeCode(kTypeSizerComponent, "sizeOfArray", static_cast<uint8_t>(code));
        },
    });
}

} // namespace Korvid
