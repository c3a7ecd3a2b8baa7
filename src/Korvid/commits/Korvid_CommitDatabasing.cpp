/*
 * Answers blobDatasInfos with blobInfos for a storage that does not override it.
 */
#include "Korvid_CommitDatabasing.h"

namespace Korvid {

CommitDatabasing::~CommitDatabasing() = default;

std::vector<std::shared_ptr<BlobInfo>> CommitDatabasing::blobDatasInfos(const std::set<BlobId>& blobIds) {
    return blobInfos(blobIds);
}

} // namespace Korvid
