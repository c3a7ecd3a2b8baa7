#pragma once

#include "Korvid_BlobLayout.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class ValueBlob;

// One named region of a blob pack, read-only: `byteCount` bytes of the
// pack's blob from `offset`. The region shares the blob and keeps it alive.
class BlobPackRegion {
    struct Private {
        explicit Private() = default;
    };

public:
    BlobPackRegion(Private, std::string name, BlobLayout blobLayout, uint64_t count, uint64_t dataCount,
                   uint64_t offset, uint64_t byteCount, std::shared_ptr<ValueBlob> blob);
    ~BlobPackRegion();

    static std::shared_ptr<BlobPackRegion> make(std::string name, BlobLayout blobLayout, uint64_t count,
                                                uint64_t dataCount, uint64_t offset, uint64_t byteCount,
                                                std::shared_ptr<ValueBlob> blob);

    const std::string& name() const { return _name; }
    const BlobLayout& blobLayout() const { return _blobLayout; }
    uint64_t count() const { return _count; }
    // The number of scalar components: count x components.
    uint64_t dataCount() const { return _dataCount; }
    uint64_t offset() const { return _offset; }
    uint64_t byteCount() const { return _byteCount; }
    const std::shared_ptr<ValueBlob>& blob() const { return _blob; }

private:
    std::string _name;
    BlobLayout _blobLayout;
    uint64_t _count;
    uint64_t _dataCount;
    uint64_t _offset;
    uint64_t _byteCount;
    std::shared_ptr<ValueBlob> _blob;
};

} // namespace Korvid
