#include "Korvid_BlobLayoutErrors.h"

namespace Korvid::BlobLayoutErrors {

Error sizeNotMultipleOfElement(const std::string& component, uint64_t blobSize, uint64_t elementSize) {
    return Error::make(component, domain, 0,
                       "the size of the blob " + std::to_string(blobSize) +
                           " is not a multiple of the size of an element " + std::to_string(elementSize) + ".");
}

Error componentSpecifierMissing(const std::string& component, const std::string& text) {
    return Error::make(component, domain, 1, "the component specifier is missing in " + text + ".");
}

Error unknownDataType(const std::string& component, const std::string& dataTypeText) {
    return Error::make(component, domain, 2, "the data type " + dataTypeText + " is unknown.");
}

Error componentsOutOfRange(const std::string& component) {
    return Error::make(component, domain, 3, "the layout component must be in range [1, 255].");
}

} // namespace Korvid::BlobLayoutErrors
