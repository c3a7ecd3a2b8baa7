// The raisers of a blob layout that does not fit its blob or cannot be parsed.
#include "Korvid_BlobLayoutErrors.h"

namespace Korvid::BlobLayoutErrors {

// Like its neighbours, only builds the error; the caller does the check and throws. Ten bytes read
// as 4-byte elements would be reported with 10 and 4.
Error sizeNotMultipleOfElement(const std::string& component, uint64_t blobSize, uint64_t elementSize) {
    return Error::make(component, domain, Code::sizeNotMultipleOfElement,
                       "the size of the blob " + std::to_string(blobSize) +
                           " is not a multiple of the size of an element " + std::to_string(elementSize) + ".");
}

// BlobLayout::parse uses this for any text that does not split into exactly two parts, too many
// included.
Error componentSpecifierMissing(const std::string& component, const std::string& text) {
    return Error::make(component, domain, Code::componentSpecifierMissing,
                       "the component specifier is missing in " + text + ".");
}

Error unknownDataType(const std::string& component, const std::string& dataTypeText) {
    return Error::make(component, domain, Code::unknownDataType, "the data type " + dataTypeText + " is unknown.");
}

// Takes no count, since zero is the only uint8_t value outside the range.
Error componentsOutOfRange(const std::string& component) {
    return Error::make(component, domain, Code::componentsOutOfRange,
                       "the layout component must be in range [1, 255].");
}

} // namespace Korvid::BlobLayoutErrors
