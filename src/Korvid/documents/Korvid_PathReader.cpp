// Reads a path written by PathWriter from a stream, typing its key values by the definitions.
#include "Korvid_PathReader.h"

#include "Korvid_DecodeBudget.h"
#include "Korvid_Path.h"
#include "Korvid_PathErrors.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueReader.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVector.h"

namespace Korvid {

namespace {
const std::string kPathReaderComponent = "Korvid.PathReader";
} // namespace

std::shared_ptr<Path> PathReader::read(StreamReading& stream,
                                       const std::shared_ptr<Definitions>& definitions) {
    const DecodeBudget::Scope budget(stream.remaining());
    // The value reader bounds counts by what the stream holds and nesting by
    // depth, so a hostile stream fails before it can allocate or recurse.
    const auto pairs =
        ValueVector::cast(ValueReader::read(TypeVector::vectorOfAny(), stream, definitions, false));
    auto path = Path::make();
    for (uint64_t i = 0; i < pairs->size(); i += 2) {
        const uint8_t kind = ValueUInt8::cast(ValueAny::cast(pairs->at(i))->unwrap())->value();
        const auto value = ValueAny::cast(pairs->at(i + 1))->unwrap();
        switch (static_cast<PathComponentType>(kind)) {
        case PathComponentType::Unwrap:
            path->unwrap();
            break;
        case PathComponentType::Index:
            path->index(ValueUInt64::cast(value)->value());
            break;
        case PathComponentType::Key:
            path->key(value);
            break;
        case PathComponentType::Position:
            path->position(ValueUUId::cast(value)->uuid());
            break;
        case PathComponentType::Field:
            path->field(ValueString::cast(value)->string());
            break;
        case PathComponentType::Entry:
            path->entry(value);
            break;
        case PathComponentType::Element:
            path->element(ValueUInt64::cast(value)->value());
            break;
        default:
            throw PathErrors::unexpectedComponentType(kPathReaderComponent, "read", kind);
        }
    }
    return path;
}

} // namespace Korvid
