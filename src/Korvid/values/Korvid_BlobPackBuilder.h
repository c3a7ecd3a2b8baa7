#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class BlobPackDescriptor;
class ValueBlob;

// Lays a descriptor out as one zero-filled "BLPK" pack, lets writers fill
// each region in place, and seals the bytes into a blob value once.
// Single writer.
class BlobPackBuilder {
    struct Private {
        explicit Private() = default;
    };

public:
    struct Region {
        std::string name;
        BlobLayout blobLayout;
        uint64_t count;
        uint64_t offset;
        uint64_t byteCount;
    };

    BlobPackBuilder(Private, Blob&& bytes, std::vector<Region>&& regions);

    // Refuses a descriptor whose pack size overflows or cannot be allocated,
    // with a standard exception.
    static std::shared_ptr<BlobPackBuilder> make(const std::shared_ptr<BlobPackDescriptor>& descriptor);

    // In descriptor order; still answered once built.
    const std::vector<Region>& regions() const { return _regions; }
    const Region* query(const std::string& name) const;
    const Region& check(const std::string& name) const;

    // The whole pack's size; 0 once built.
    uint64_t byteCount() const { return _bytes.size(); }
    bool isBuilt() const { return _built; }
    // BlobBuilderErrors 0 naming `operation` once the bytes are handed over.
    void checkNotBuilt(const std::string& operation) const;

    // The region's first byte, writable.
    uint8_t* data(const std::string& name);
    // The pack's first byte (its header), writable; null once built.
    uint8_t* data() { return _built ? nullptr : _bytes.data(); }
    // Overwrites the whole region; `size` must be its byte count.
    void copy(const std::string& name, const void* source, uint64_t size);
    // Moves the bytes into a new blob value; every pointer from `data` dies.
    std::shared_ptr<ValueBlob> build();

private:
    Blob _bytes;
    std::vector<Region> _regions;
    bool _built = false;
};

} // namespace Korvid
