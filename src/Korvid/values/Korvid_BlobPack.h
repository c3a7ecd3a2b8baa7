#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class BlobPackDescriptor;
class BlobPackRegion;
class ValueBlob;

// A blob in the "BLPK" format: a 16-byte header (magic, a zero word, the
// number of entries), 64-byte entries (name, data type, components, count,
// offset, byte count), then the regions' bytes, each on a multiple of 8.
// All integers little-endian. Immutable; the regions share the blob.
class BlobPack {
    struct Private {
        explicit Private() = default;
    };

public:
    static constexpr char kMagic[4] = {'B', 'L', 'P', 'K'};
    static constexpr uint64_t kHeaderSize = 16;
    static constexpr uint64_t kEntrySize = 64;

    BlobPack(Private, std::shared_ptr<ValueBlob> blob, std::vector<std::shared_ptr<BlobPackRegion>> regions);
    ~BlobPack();

    // Checks the header and every entry, so that each region lies inside the
    // blob and its byte count is exactly its elements'.
    static std::shared_ptr<BlobPack> fromBlob(std::shared_ptr<ValueBlob> blob);
    // A pack of the descriptor whose regions are all zeros.
    static std::shared_ptr<BlobPack> make(const std::shared_ptr<BlobPackDescriptor>& descriptor);

    const std::shared_ptr<ValueBlob>& blob() const { return _blob; }
    // In entry order.
    const std::vector<std::shared_ptr<BlobPackRegion>>& regions() const { return _regions; }
    // The first region of that name, or null.
    std::shared_ptr<BlobPackRegion> query(const std::string& name) const;
    std::shared_ptr<BlobPackRegion> check(const std::string& name) const;

private:
    std::shared_ptr<ValueBlob> _blob;
    std::vector<std::shared_ptr<BlobPackRegion>> _regions;
};

} // namespace Korvid
