// The raisers of a blob pack: a region it lacks, bytes that are not a blob pack.
#include "Korvid_BlobPackErrors.h"

namespace Korvid::BlobPackErrors {

Error noSuchRegion(const std::string& component, const std::string& name) {
    return Error::make(component, domain, Code::noSuchRegion, "no such region " + name + ".");
}

Error notABlobPack(const std::string& component, const std::string& reason) {
    return Error::make(component, domain, Code::notABlobPack, "the blob content is not a BlobPack: " + reason + ".");
}

} // namespace Korvid::BlobPackErrors
