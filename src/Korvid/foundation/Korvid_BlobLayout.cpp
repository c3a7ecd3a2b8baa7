/*
 * Converts blob layouts between text and value and computes their byte sizes, all from one table
 * of names and sizes. Reading text searches the table by name and the row found becomes the data
 * type, while sizes and names go the other way, by index. The rows must therefore stay in the
 * order of the enum's values.
 */
#include "Korvid_BlobLayout.h"

#include "Korvid_BlobLayoutErrors.h"
#include "Korvid_NumericParser.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"

#include <array>

namespace Korvid {

namespace {

const std::string kBlobLayoutComponent = "Korvid.BlobLayout";

struct DataTypeEntry {
    const char* text;
    uint64_t size;
};

// Indexed by the data type's value.
constexpr std::array<DataTypeEntry, 11> kDataTypes = {{
    {"uchar", 1},
    {"ushort", 2},
    {"uint", 4},
    {"ulong", 8},
    {"char", 1},
    {"short", 2},
    {"int", 4},
    {"long", 8},
    {"half", 2},
    {"float", 4},
    {"double", 8},
}};

const DataTypeEntry* entryOf(BlobLayout::DataType dataType) {
    const auto value = static_cast<int32_t>(dataType);
    // The unchecked constructor accepts any number as a data type, so the range is tested before
    // indexing: -1 or 11 gives null, which callers turn into a panic.
    if (value < 0 || value >= static_cast<int32_t>(kDataTypes.size()))
        return nullptr;
    return &kDataTypes[static_cast<std::size_t>(value)];
}

} // namespace

BlobLayout::BlobLayout(const std::string& dataTypeText, uint8_t components)
    : dataType(parseDataType(dataTypeText)), components(components) {
    // The data type was parsed in the initializer list, so an unknown name is reported before a
    // zero count.
    if (components == 0)
        throw BlobLayoutErrors::componentsOutOfRange(kBlobLayoutComponent);
}

BlobLayout BlobLayout::parse(const std::string& text) {
    // Split as a line reader does: a trailing "-" adds no empty part.
    const std::vector<std::string> parts = StringHelper::split(text, '-');
    // "float" and "float-" give one part and "float-3-1" gives three; all end here.
    if (parts.size() != 2)
        throw BlobLayoutErrors::componentSpecifierMissing(kBlobLayoutComponent, text);
    const DataType dataType = parseDataType(parts[0]);
    const uint8_t components = NumericParser::parseUInt8(kBlobLayoutComponent, "parse", parts[1]);
    // Zero fits a uint8_t, so the number parser alone does not rule it out.
    if (components == 0)
        throw BlobLayoutErrors::componentsOutOfRange(kBlobLayoutComponent);
    return BlobLayout(dataType, components);
}

BlobLayout::DataType BlobLayout::parseDataType(const std::string& text) {
    // The match is exact and case-sensitive: "float" stops at row 9, which is DataType::Float,
    // while "Float" reaches the throw.
    for (std::size_t i = 0; i < kDataTypes.size(); ++i)
        if (text == kDataTypes[i].text)
            return static_cast<DataType>(i);
    throw BlobLayoutErrors::unknownDataType(kBlobLayoutComponent, text);
}

uint64_t BlobLayout::sizeOf(DataType dataType) {
    const DataTypeEntry* entry = entryOf(dataType);
    if (entry == nullptr)
        throw PanicErrors::panic(kBlobLayoutComponent, "sizeOf", "unhandled DataType");
    return entry->size;
}

std::string BlobLayout::to_string(DataType dataType) {
    const DataTypeEntry* entry = entryOf(dataType);
    if (entry == nullptr)
        throw PanicErrors::panic(kBlobLayoutComponent, "to_string", "unhandled DataType");
    return entry->text;
}

std::string BlobLayout::representation() const {
    return to_string(dataType) + "-" + std::to_string(static_cast<unsigned>(components));
}

std::string BlobLayout::dataTypeRepresentation() const { return to_string(dataType); }

// "float-3" gives 4 * 3 = 12 bytes; the largest layout, 8 * 255 = 2040, cannot overflow.
uint64_t BlobLayout::byteCount() const { return sizeOf(dataType) * components; }

uint64_t BlobLayout::dataTypeByteCount() const { return sizeOf(dataType); }

} // namespace Korvid
