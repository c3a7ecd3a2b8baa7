// Reads type records: the keyword kinds, the composed ones, and declared types by id.
#include "Korvid_TypeReader.h"

#include "Korvid_Definitions.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_DepthGuard.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeCode.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Korvid {

namespace {
const std::string kTypeReaderComponent = "Korvid.TypeReader";

} // namespace

TypeReader::TypeReader(StreamReading& streamReading, const std::shared_ptr<Definitions>& definitions)
    : _streamReading(&streamReading), _definitions(definitions) {}

std::shared_ptr<Type> TypeReader::read(StreamReading& stream, const std::shared_ptr<Definitions>& definitions) {
    // Types cost their bytes; the budget is opened for the values a type
    // read on its own may lead to, and shared with an enclosing decode.
    const DecodeBudget::Scope budget(stream.remaining());
    return TypeReader(stream, definitions).readType();
}

std::shared_ptr<Type> TypeReader::readType() {
    const DepthGuard guard(_depth, maximumDepth, kTypeReaderComponent, "type", "readType");
    StreamReading& stream = *_streamReading;
    const uint8_t code = stream.readUInt8();
    if (auto type = readUndeclared(static_cast<TypeCode>(code), stream, [this] { return readType(); }))
        return type;
    using Result = std::shared_ptr<Type>;
    const auto unhandled = [&]() -> Result {
        throw PanicErrors::unhandledTypeCode(kTypeReaderComponent, "readType", code);
    };
    return visitTypeCode(static_cast<TypeCode>(code), Overloaded{
        [&](TypeKind<TypeCode::Enumeration>) -> Result { return _definitions->checkEnumeration(stream.readUUId()); },
        [&](TypeKind<TypeCode::Structure>) -> Result { return _definitions->checkStructure(stream.readUUId()); },
        // The nil id is the placeholder concept, so keys over it read back.
        [&](TypeKind<TypeCode::Concept>) -> Result { return _definitions->checkConcept(stream.readUUId()); },
        [&](TypeKind<TypeCode::Club>) -> Result { return _definitions->checkClub(stream.readUUId()); },
        // The other kinds were read above; what is left is no kind.
        [&]<class K>(K) -> Result
            requires KindOfCategory<K, TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                    TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                    TypeCategory::Blob, TypeCategory::Array, TypeCategory::Container,
                                    TypeCategory::Key>
        { return unhandled(); },
        [&](TypeKind<TypeCode::AnyConcept>) -> Result { return unhandled(); },
        [&](StrayKind) -> Result { return unhandled(); },
    });
}

std::shared_ptr<Type> TypeReader::readUndeclared(TypeCode code, StreamReading& stream,
                                                 const std::function<std::shared_ptr<Type>()>& readNested) {
    if (auto keyword = TypeHelper::keywordType(code))
        return keyword;
    using Result = std::shared_ptr<Type>;
    const auto members = [&] {
        const uint64_t count = stream.readUInt64();
        // Every member takes at least its code byte, so a count beyond what
        // the stream still holds is never reserved: the stream runs out first.
        std::vector<std::shared_ptr<Type>> types;
        types.reserve(std::min(count, stream.remaining()));
        for (uint64_t i = 0; i < count; ++i)
            types.push_back(readNested());
        return types;
    };
    return visitTypeCode(code, Overloaded{
        [&](TypeKind<TypeCode::Vec>) -> Result {
            const auto element = readNested();
            const uint64_t size = stream.readUInt64();
            return TypeVec::make(element, size);
        },
        [&](TypeKind<TypeCode::Mat>) -> Result {
            const auto element = readNested();
            const uint64_t columns = stream.readUInt64();
            const uint64_t rows = stream.readUInt64();
            return TypeMat::make(element, columns, rows);
        },
        [&](TypeKind<TypeCode::Tuple>) -> Result { return TypeTuple::make(members()); },
        [&](TypeKind<TypeCode::Variant>) -> Result { return TypeVariant::make(members()); },
        [&](TypeKind<TypeCode::Optional>) -> Result { return TypeOptional::make(readNested()); },
        [&](TypeKind<TypeCode::Vector>) -> Result { return TypeVector::make(readNested()); },
        [&](TypeKind<TypeCode::Set>) -> Result { return TypeSet::make(readNested()); },
        [&](TypeKind<TypeCode::XArray>) -> Result { return TypeXArray::make(readNested()); },
        [&](TypeKind<TypeCode::Map>) -> Result {
            const auto key = readNested();
            const auto element = readNested();
            return TypeMap::make(key, element);
        },
        [&](TypeKind<TypeCode::Key>) -> Result { return TypeKey::make(readNested()); },
        // The keyword kinds are answered above; declared types and concepts
        // are the caller's, by id; a code past the table is no kind.
        []<class K>(K) -> Result
            requires KindOfCategory<K, TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                    TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                    TypeCategory::Blob, TypeCategory::Declared, TypeCategory::ConceptLike>
        { return nullptr; },
        [](TypeKind<TypeCode::Any>) -> Result { return nullptr; },
        [](StrayKind) -> Result { return nullptr; },
    });
}

} // namespace Korvid
