#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Korvid {

// Read access to the blobs of a database. The slot order is fixed.
class BlobGetting {
public:
    virtual ~BlobGetting() = default;

    virtual std::shared_ptr<BlobStatistics> blobStatistics() = 0;
    // The blobs the store holds whole.
    virtual std::set<BlobId> blobIds() = 0;
    // Null when the store does not hold the blob.
    virtual std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) = 0;
    // One info per id of the set that the store holds; the others are left out.
    virtual std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) = 0;
    // Empty when the store does not hold the blob.
    virtual std::optional<Blob> blob(const BlobId& blobId) = 0;
    // `size` bytes of the row a BlobInfo names.
    virtual Blob blobRead(int64_t rowId, uint64_t size) = 0;
};

} // namespace Korvid
