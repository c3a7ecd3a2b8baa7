#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// How the bytes of a blob read as an array of elements: each element packs
// `components` numbers of one data type. Text form "<data type>-<components>",
// for example "float-3"; the default is "uchar-1".
class BlobLayout {
public:
    enum class DataType : int32_t {
        UChar = 0,
        UShort = 1,
        UInt = 2,
        ULong = 3,
        Char = 4,
        Short = 5,
        Int = 6,
        Long = 7,
        // 16-bit floating-point bits, carried as an unsigned 16-bit integer.
        Half = 8,
        Float = 9,
        Double = 10,
    };

    BlobLayout() = default;
    // Unchecked: the stream readers build layouts from raw bytes.
    BlobLayout(DataType dataType, uint8_t components) : dataType(dataType), components(components) {}
    // Checked: the data type text must be one of the eleven names, the count at least 1.
    BlobLayout(const std::string& dataTypeText, uint8_t components);

    static BlobLayout parse(const std::string& text);
    static DataType parseDataType(const std::string& text);

    // Table lookups; a value outside the eleven data types panics.
    static uint64_t sizeOf(DataType dataType);
    static std::string to_string(DataType dataType);

    std::string representation() const;
    std::string dataTypeRepresentation() const;
    // Bytes of one element and of one component.
    uint64_t byteCount() const;
    uint64_t dataTypeByteCount() const;

    bool operator==(const BlobLayout& other) const {
        return dataType == other.dataType && components == other.components;
    }
    bool operator!=(const BlobLayout& other) const { return !(*this == other); }
    bool operator<(const BlobLayout& other) const {
        const auto a = static_cast<int32_t>(dataType);
        const auto b = static_cast<int32_t>(other.dataType);
        if (a != b)
            return a < b;
        return components < other.components;
    }

    DataType dataType = DataType::UChar;
    uint8_t components = 1;
};

} // namespace Korvid
