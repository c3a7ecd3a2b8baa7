#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_Error.h"

#include <cstdint>
#include <string>

// The raisers of the blob table, and the two checks that raise through them.
// Every raiser takes its caller's component and operation first.
namespace Korvid::SQLiteTableBlobErrors {

inline const std::string domain = "SQLiteTableBlobErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    invalidBlobId = 2,
    blobSizeMismatch = 10,
    maxLengthTooSmall = 11,
    // A blob refused in its current state: too large, or frozen when it
    // must not be, or the reverse.
    blobTooLarge = 20,
    rowBlobTooLarge = 20,
    blobNotFrozen = 20,
    blobFrozen = 20,
    // A range outside the blob, by its start or by its length.
    invalidOffset = 31,
    invalidSize = 31,
    greaterThan = 40,
    reservationTooLarge = 41,
};

Error invalidBlobId(const std::string& component, const std::string& operation);
Error blobSizeMismatch(const std::string& component, const std::string& operation, const BlobId& blobId,
                       uint64_t required, uint64_t found);
Error maxLengthTooSmall(const std::string& component, const std::string& operation, uint64_t maxLength,
                        uint64_t required);
Error blobTooLarge(const std::string& component, const std::string& operation, const BlobId& blobId);
Error rowBlobTooLarge(const std::string& component, const std::string& operation, int64_t rowId);
Error blobNotFrozen(const std::string& component, const std::string& operation, const BlobId& blobId);
Error blobFrozen(const std::string& component, const std::string& operation, const std::string& subject);
Error invalidOffset(const std::string& component, const std::string& operation, uint64_t offset,
                    const std::string& subject);
Error invalidSize(const std::string& component, const std::string& operation, uint64_t size, uint64_t offset,
                  uint64_t storedSize, const std::string& subject);
Error greaterThan(const std::string& component, const std::string& operation, uint64_t value, uint64_t limit,
                  const std::string& label, const std::string& subject);
// A reservation of more bytes than the database's file system (or, for a
// database in memory, the machine) has free.
Error reservationTooLarge(const std::string& component, const std::string& operation, uint64_t size, uint64_t free,
                          const std::string& subject);

// Throws invalidBlobId for the invalid (all-zero) id.
void checkBlobId(const std::string& component, const std::string& operation, const BlobId& blobId);
// Throws greaterThan (label "int64", subject `name`) for a value that does
// not fit a signed 64-bit SQL integer.
void checkInt64(const std::string& component, const std::string& operation, const std::string& name,
                uint64_t value);

} // namespace Korvid::SQLiteTableBlobErrors
