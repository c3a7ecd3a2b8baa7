// The raisers of a synchronisation that cannot be made: differing codecs, an empty pack size, a blob
// not delivered.
#include "Korvid_CommitSynchronizerErrors.h"

namespace Korvid::CommitSynchronizerErrors {

// Returned, not thrown: a caller that drops the result raises nothing. Both codec names are plain
// strings, so swapping them would still compile and name the wrong side in the text.
Error codecMismatch(const std::string& component, const std::string& operation, const std::string& sourceCodecName,
                    const std::string& targetCodecName) {
    return Error::make(component, domain, Code::codecMismatch,
                       "the source's codec " + sourceCodecName + " is not the target's codec " + targetCodecName +
                           ": commit ids depend on the codec [" + operation + "].");
}

// The refused size is not passed in; the text only gives the lower bound of 1 byte.
Error emptyPackSize(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::emptyPackSize,
                       "sizeOfPackedBlobs must be at least 1 byte [" + operation + "].");
}

// One text serves a blob that was left out, cut short or hashed to another id, so the message does
// not tell which of these happened.
Error blobNotDelivered(const std::string& component, const std::string& operation, const BlobId& blobId,
                       const CommitId& commitId) {
    return Error::make(component, domain, Code::blobNotDelivered,
                       "the sending side did not deliver blob " + blobId.encoded() +
                           " whole under its id, and commit " + commitId.encoded() + " refers to it [" + operation +
                           "].");
}

} // namespace Korvid::CommitSynchronizerErrors
