#pragma once

#include "Korvid_BlobLayout.h"

#include <cstdint>
#include <memory>

namespace Korvid {

class BlobEncoderLayout;
class StreamBinaryDecoder;
class Value;
class ValueBlob;

// Reads a blob value through a layout, element by element, in the
// little-endian binary form. The view shares the blob and reads its bytes in
// place; every `at` moves the decoder, so one reader at a time.
class BlobView {
    struct Private {
        explicit Private() = default;
    };

public:
    BlobView(Private, std::shared_ptr<BlobEncoderLayout> encoderLayout, std::shared_ptr<ValueBlob> blob,
             uint64_t count);
    ~BlobView();

    // The blob's size must be a multiple of the layout's element size.
    static std::shared_ptr<BlobView> make(BlobLayout blobLayout, std::shared_ptr<ValueBlob> blob);

    const std::shared_ptr<BlobEncoderLayout>& encoderLayout() const { return _encoderLayout; }
    const BlobLayout& blobLayout() const;
    const std::shared_ptr<ValueBlob>& blob() const { return _blob; }
    uint64_t count() const { return _count; }
    // The number of scalar components in the blob.
    uint64_t dataCount() const;

    // A new value of the element at `index`; the bytes are not touched.
    std::shared_ptr<Value> at(uint64_t index);

private:
    std::shared_ptr<BlobEncoderLayout> _encoderLayout;
    std::shared_ptr<ValueBlob> _blob;
    uint64_t _count;
    // Over the bytes of `_blob`, which outlives it (declared after it).
    std::shared_ptr<StreamBinaryDecoder> _decoder;
};

} // namespace Korvid
