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
#include "Korvid_TypeXArray.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.TypeReader";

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
    const DepthGuard guard(_depth, maximumDepth, kComponent, "type", "readType");
    StreamReading& stream = *_streamReading;
    const uint8_t code = stream.readUInt8();
    if (auto type = readUndeclared(static_cast<TypeCode>(code), stream, [this] { return readType(); }))
        return type;
    switch (static_cast<TypeCode>(code)) {
    case TypeCode::Enumeration:
        return _definitions->checkEnumeration(stream.readUUId());
    case TypeCode::Structure:
        return _definitions->checkStructure(stream.readUUId());
    case TypeCode::Concept:
        // The nil id is the placeholder concept, so keys over it read back.
        return _definitions->checkConcept(stream.readUUId());
    case TypeCode::Club:
        return _definitions->checkClub(stream.readUUId());
    default:
        throw PanicErrors::unhandledTypeCode(kComponent, "readType", typeCodeName(code));
    }
}

std::shared_ptr<Type> TypeReader::readUndeclared(TypeCode code, StreamReading& stream,
                                                 const std::function<std::shared_ptr<Type>()>& readNested) {
    if (auto keyword = TypeHelper::keywordType(code))
        return keyword;
    switch (code) {
    case TypeCode::Vec: {
        const auto element = readNested();
        const uint64_t size = stream.readUInt64();
        return TypeVec::make(element, size);
    }
    case TypeCode::Mat: {
        const auto element = readNested();
        const uint64_t columns = stream.readUInt64();
        const uint64_t rows = stream.readUInt64();
        return TypeMat::make(element, columns, rows);
    }
    case TypeCode::Tuple:
    case TypeCode::Variant: {
        const uint64_t count = stream.readUInt64();
        // Every member takes at least its code byte, so a count beyond what
        // the stream still holds is never reserved: the stream runs out first.
        std::vector<std::shared_ptr<Type>> members;
        members.reserve(std::min(count, stream.remaining()));
        for (uint64_t i = 0; i < count; ++i)
            members.push_back(readNested());
        if (code == TypeCode::Tuple)
            return TypeTuple::make(std::move(members));
        return TypeVariant::make(std::move(members));
    }
    case TypeCode::Optional:
        return TypeOptional::make(readNested());
    case TypeCode::Vector:
        return TypeVector::make(readNested());
    case TypeCode::Set:
        return TypeSet::make(readNested());
    case TypeCode::XArray:
        return TypeXArray::make(readNested());
    case TypeCode::Map: {
        const auto key = readNested();
        const auto element = readNested();
        return TypeMap::make(key, element);
    }
    case TypeCode::Key:
        return TypeKey::make(readNested());
    default:
        return nullptr;
    }
}

} // namespace Korvid
