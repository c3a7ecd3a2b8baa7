#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobLayout.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class ValueBlob;

// A zero-filled array of a fixed number of elements of one layout, written
// in place in the machine's own byte order, then sealed into a blob value
// once. Single writer.
class BlobArrayBuilder {
    struct Private {
        explicit Private() = default;
    };

public:
    BlobArrayBuilder(Private, BlobLayout blobLayout, uint64_t count, Blob&& bytes);

    // Refuses a count whose byte size overflows or cannot be allocated, with a
    // standard exception.
    static std::shared_ptr<BlobArrayBuilder> make(BlobLayout blobLayout, uint64_t count);

    const BlobLayout& blobLayout() const { return _blobLayout; }
    uint64_t count() const { return _count; }
    // The number of scalar components: count x components.
    uint64_t dataCount() const;
    uint64_t byteCount() const;
    bool isBuilt() const { return _built; }
    // BlobBuilderErrors 0 naming `operation` once the bytes are handed over.
    void checkNotBuilt(const std::string& operation) const;

    // The first byte, writable; null once built.
    uint8_t* data();
    // Overwrites the whole array; `size` must be its byte count.
    void copy(const void* source, uint64_t size);
    // Moves the bytes into a new blob value; every pointer from `data` dies.
    std::shared_ptr<ValueBlob> build();

private:
    BlobLayout _blobLayout;
    uint64_t _count;
    Blob _bytes;
    bool _built = false;
};

} // namespace Korvid
