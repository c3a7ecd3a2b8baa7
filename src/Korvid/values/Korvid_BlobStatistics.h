#pragma once

#include <cstdint>
#include <memory>

namespace Korvid {

// A summary of the blobs a store holds whole. Never changed once made.
class BlobStatistics {
public:
    BlobStatistics(uint64_t count, uint64_t totalSize, uint64_t minSize, uint64_t maxSize);

    static std::shared_ptr<BlobStatistics> make(uint64_t count, uint64_t totalSize, uint64_t minSize,
                                                uint64_t maxSize);

    uint64_t count() const { return _count; }
    uint64_t totalSize() const { return _totalSize; }
    uint64_t minSize() const { return _minSize; }
    uint64_t maxSize() const { return _maxSize; }

private:
    uint64_t _count;
    uint64_t _totalSize;
    uint64_t _minSize;
    uint64_t _maxSize;
};

} // namespace Korvid
