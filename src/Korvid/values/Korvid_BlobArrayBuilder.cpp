/*
 * Allocates the whole array up front, lets the caller fill it through a raw pointer or one
 * full-size copy, then moves the bytes into a blob value. The calls share the `_built` flag: once
 * build has set it, copy and build throw and data returns null. The counts stay readable after
 * that, because they are computed from the layout and the count rather than from the buffer.
 */
#include "Korvid_BlobArrayBuilder.h"

#include "Korvid_BlobBuilderErrors.h"
#include "Korvid_ValueBlob.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Korvid {

namespace {

const std::string kBlobArrayBuilderComponent = "Korvid.BlobArrayBuilder";
const char* const kOverflowInBlobArrayBuilder = "the byte count of the blob array overflows 64 bits";

} // namespace

BlobArrayBuilder::BlobArrayBuilder(Private, BlobLayout blobLayout, uint64_t count, Blob&& bytes)
    : _blobLayout(blobLayout), _count(count), _bytes(std::move(bytes)) {}

std::shared_ptr<BlobArrayBuilder> BlobArrayBuilder::make(BlobLayout blobLayout, uint64_t count) {
    // With 16-byte elements a count of 2^60 would need 2^64 bytes, which wraps to 0. The division
    // catches it: (2^64 - 1) / 16 is 2^60 - 1, less than the count.
    const uint64_t elementSize = blobLayout.byteCount();
    // Wrapped around, the product would be a smaller, valid looking size.
    if (elementSize != 0 && count > std::numeric_limits<uint64_t>::max() / elementSize)
        throw std::length_error(kOverflowInBlobArrayBuilder);
    // A size the library cannot allocate fails with its own standard exception.
    Blob bytes(count * elementSize);
    return std::make_shared<BlobArrayBuilder>(Private{}, blobLayout, count, std::move(bytes));
}

uint64_t BlobArrayBuilder::dataCount() const { return _count * _blobLayout.components; }

// Cannot wrap for a builder from make, which has already tested this product.
uint64_t BlobArrayBuilder::byteCount() const { return _blobLayout.byteCount() * _count; }

void BlobArrayBuilder::checkNotBuilt(const std::string& operation) const {
    if (_built)
        throw BlobBuilderErrors::bytesHandedOver(kBlobArrayBuilderComponent, operation);
}

uint8_t* BlobArrayBuilder::data() { return _built ? nullptr : _bytes.data(); }

void BlobArrayBuilder::copy(const void* source, uint64_t size) {
    checkNotBuilt("copy");
    if (size != byteCount())
        throw BlobBuilderErrors::byteCountMismatch(kBlobArrayBuilderComponent, byteCount(), size);
    // An empty array may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size != 0)
        std::memcpy(_bytes.data(), source, size);
}

std::shared_ptr<ValueBlob> BlobArrayBuilder::build() {
    checkNotBuilt("build");
    _built = true;
    return ValueBlob::make(std::exchange(_bytes, Blob()));
}

} // namespace Korvid
