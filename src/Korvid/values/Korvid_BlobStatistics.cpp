/*
 * Keeps four figures just as the caller worked them out: the order of minSize and maxSize, and the
 * values for an empty store, are the caller's choice.
 */
#include "Korvid_BlobStatistics.h"

namespace Korvid {

BlobStatistics::BlobStatistics(uint64_t count, uint64_t totalSize, uint64_t minSize, uint64_t maxSize)
    : _count(count), _totalSize(totalSize), _minSize(minSize), _maxSize(maxSize) {}

std::shared_ptr<BlobStatistics> BlobStatistics::make(uint64_t count, uint64_t totalSize, uint64_t minSize,
                                                     uint64_t maxSize) {
    return std::make_shared<BlobStatistics>(count, totalSize, minSize, maxSize);
}

} // namespace Korvid
