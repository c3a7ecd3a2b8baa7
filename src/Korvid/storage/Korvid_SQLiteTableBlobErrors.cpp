// The raisers of the blob table (ids, sizes, frozen state, offsets) and the two checks raising through them.
#include "Korvid_SQLiteTableBlobErrors.h"

#include <limits>

namespace Korvid::SQLiteTableBlobErrors {

namespace {
std::string blobTableSuffix(const std::string& operation) { return " [" + operation + "]."; }
const std::string kStreamApi = " exceeded 2GB and require the BlobStream|BlobIO API";
} // namespace

Error invalidBlobId(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::invalidBlobId, operation + " attempt to use a invalid blod_id.");
}

Error blobSizeMismatch(const std::string& component, const std::string& operation, const BlobId& blobId,
                       uint64_t required, uint64_t found) {
    return Error::make(component, domain, Code::blobSizeMismatch,
                       "Blob size mismatch for " + blobId.encoded() + " required " + std::to_string(required) +
                           ", got " + std::to_string(found) + blobTableSuffix(operation));
}

Error maxLengthTooSmall(const std::string& component, const std::string& operation, uint64_t maxLength,
                        uint64_t required) {
    return Error::make(component, domain, Code::maxLengthTooSmall,
                       "sqlite MAX_LENGTH=" + std::to_string(maxLength) + " is to small, a MAX_LENGTH >= " +
                           std::to_string(required) + " is required [" + operation + "]");
}

Error blobTooLarge(const std::string& component, const std::string& operation, const BlobId& blobId) {
    return Error::make(component, domain, Code::blobTooLarge,
                       "the blob " + blobId.encoded() + kStreamApi + blobTableSuffix(operation));
}

Error rowBlobTooLarge(const std::string& component, const std::string& operation, int64_t rowId) {
    return Error::make(component, domain, Code::rowBlobTooLarge,
                       "the blob at rowid " + std::to_string(rowId) + kStreamApi + blobTableSuffix(operation));
}

Error blobNotFrozen(const std::string& component, const std::string& operation, const BlobId& blobId) {
    return Error::make(component, domain, Code::blobNotFrozen,
                       "the blob " + blobId.encoded() + " is not frozen" + blobTableSuffix(operation));
}

Error blobFrozen(const std::string& component, const std::string& operation, const std::string& subject) {
    return Error::make(component, domain, Code::blobFrozen,
                       "the blob " + subject + " is frozen" + blobTableSuffix(operation));
}

Error invalidOffset(const std::string& component, const std::string& operation, uint64_t offset,
                    const std::string& subject) {
    return Error::make(component, domain, Code::invalidOffset,
                       "invalid offset " + std::to_string(offset) + " for blob " + subject +
                           blobTableSuffix(operation));
}

Error invalidSize(const std::string& component, const std::string& operation, uint64_t size, uint64_t offset,
                  uint64_t storedSize, const std::string& subject) {
    return Error::make(component, domain, Code::invalidSize,
                       "invalid size " + std::to_string(size) + " at offset " + std::to_string(offset) +
                           " (offset + size) > " + std::to_string(storedSize) + ")for blob " + subject +
                           blobTableSuffix(operation));
}

Error greaterThan(const std::string& component, const std::string& operation, uint64_t value, uint64_t limit,
                  const std::string& label, const std::string& subject) {
    return Error::make(component, domain, Code::greaterThan,
                       std::to_string(value) + " is greater than " + std::to_string(limit) + " for " + label +
                           " for " + subject + blobTableSuffix(operation));
}

Error reservationTooLarge(const std::string& component, const std::string& operation, uint64_t size, uint64_t free,
                          const std::string& subject) {
    return Error::make(component, domain, Code::reservationTooLarge,
                       "the reservation of " + std::to_string(size) + " bytes for " + subject +
                           " is larger than the " + std::to_string(free) + " bytes free" + blobTableSuffix(operation));
}

void checkBlobId(const std::string& component, const std::string& operation, const BlobId& blobId) {
    if (!blobId.isValid())
        throw invalidBlobId(component, operation);
}

void checkInt64(const std::string& component, const std::string& operation, const std::string& name,
                uint64_t value) {
    constexpr uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (value > limit)
        throw greaterThan(component, operation, value, limit, "int64", name);
}

} // namespace Korvid::SQLiteTableBlobErrors
