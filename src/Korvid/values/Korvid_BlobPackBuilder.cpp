/*
 * Turns a descriptor into the bytes of a pack and lets its regions be filled before sealing. make
 * works in two passes: the first gives each region its offset and adds up the size, the second
 * writes the header and the entries into a buffer of that size. After that, the named data call
 * and copy look a region up and work at its recorded offset. build moves the buffer out and sets
 * `_built`, after which those calls and a second build throw.
 */
#include "Korvid_BlobPackBuilder.h"

#include "Korvid_BlobBuilderErrors.h"
#include "Korvid_BlobPack.h"
#include "Korvid_BlobPackDescriptor.h"
#include "Korvid_BlobPackErrors.h"
#include "Korvid_ValueBlob.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Korvid {

namespace {

const std::string kBlobPackBuilderComponent = "Korvid.BlobPackBuilder";

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
// Wrapped around, the size would be a smaller, valid looking one.
const char* const kOverflowInBlobPackBuilder = "the byte count of the blob pack overflows 64 bits";

// Puts the lowest byte first on any machine: 258 as uint32_t becomes 02 01 00 00, the form that
// BlobPack reads back.
template <class T> void storeLittleEndian(uint8_t* out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

} // namespace

BlobPackBuilder::BlobPackBuilder(Private, Blob&& bytes, std::vector<Region>&& regions)
    : _bytes(std::move(bytes)), _regions(std::move(regions)) {}

std::shared_ptr<BlobPackBuilder> BlobPackBuilder::make(const std::shared_ptr<BlobPackDescriptor>& descriptor) {
    const auto& items = descriptor->items();
    if (items.size() > (kMax - BlobPack::kHeaderSize) / BlobPack::kEntrySize)
        throw std::length_error(kOverflowInBlobPackBuilder);
    // `n` is the running offset and starts just past the entry table: two items give 16 + 64 * 2 =
    // 144, already a multiple of 8.
    uint64_t n = BlobPack::kHeaderSize + BlobPack::kEntrySize * items.size();

    std::vector<Region> regions;
    regions.reserve(items.size());
    for (const BlobPackDescriptor::Item& item : items) {
        const uint64_t elementSize = item.blobLayout.byteCount();
        if (elementSize != 0 && item.count > kMax / elementSize)
            throw std::length_error(kOverflowInBlobPackBuilder);
        const uint64_t byteCount = elementSize * item.count;
        // Leaves 7 bytes spare for the rounding below, so that sum cannot wrap. The first test
        // keeps the subtraction in the second from going below zero.
        if (n > kMax - 7 || byteCount > kMax - 7 - n)
            throw std::length_error(kOverflowInBlobPackBuilder);
        // The region starts at the current `n`. From 144 a region of 12 bytes ends at 156, and
        // (156 + 7) & ~7 = 160 is the next start. The last region is padded as well, so the pack's
        // size is a multiple of 8.
        regions.push_back(Region{item.name, item.blobLayout, item.count, n, byteCount});
        // The next region starts on a multiple of 8.
        n = (n + byteCount + 7) & ~uint64_t{7};
    }

    // A size the library cannot allocate fails with its own standard exception.
    Blob bytes(n);

    // Bytes 4 to 7 of the header, bytes 37 to 39 of each entry and the padding between regions are
    // not written here; they keep the zeros of the new buffer.
    std::memcpy(bytes.data(), BlobPack::kMagic, 4);
    storeLittleEndian<uint64_t>(bytes.data() + 8, regions.size());
    uint8_t* entry = bytes.data() + BlobPack::kHeaderSize;
    for (const Region& region : regions) {
        // The name up to its first NUL; the zero bytes after it terminate it.
        const std::size_t nameLength = std::min(region.name.size(), std::strlen(region.name.c_str()));
        std::memcpy(entry, region.name.data(), nameLength);
        storeLittleEndian<uint32_t>(entry + 32, static_cast<uint32_t>(region.blobLayout.dataType));
        entry[36] = region.blobLayout.components;
        storeLittleEndian<uint64_t>(entry + 40, region.count);
        // Offsets count from the start of the pack, not from the end of the entry table, so data
        // and copy add them straight to the buffer's first byte.
        storeLittleEndian<uint64_t>(entry + 48, region.offset);
        storeLittleEndian<uint64_t>(entry + 56, region.byteCount);
        entry += BlobPack::kEntrySize;
    }
    return std::make_shared<BlobPackBuilder>(Private{}, std::move(bytes), std::move(regions));
}

// The pointer stays valid as long as the builder lives, since no method changes `_regions` after
// construction.
const BlobPackBuilder::Region* BlobPackBuilder::query(const std::string& name) const {
    for (const Region& region : _regions)
        if (region.name == name)
            return &region;
    return nullptr;
}

const BlobPackBuilder::Region& BlobPackBuilder::check(const std::string& name) const {
    const Region* region = query(name);
    if (region == nullptr)
        throw BlobPackErrors::noSuchRegion(kBlobPackBuilderComponent, name);
    return *region;
}

void BlobPackBuilder::checkNotBuilt(const std::string& operation) const {
    if (_built)
        throw BlobBuilderErrors::bytesHandedOver(kBlobPackBuilderComponent, operation);
}

uint8_t* BlobPackBuilder::data(const std::string& name) {
    // The regions outlive the buffer: after build a name would still be found, but its offset
    // would point into an empty blob.
    checkNotBuilt("data");
    return _bytes.data() + check(name).offset;
}

void BlobPackBuilder::copy(const std::string& name, const void* source, uint64_t size) {
    checkNotBuilt("copy");
    const Region& region = check(name);
    if (size != region.byteCount)
        throw BlobBuilderErrors::byteCountMismatch(kBlobPackBuilderComponent, region.byteCount, size);
    if (size != 0)
        std::memcpy(_bytes.data() + region.offset, source, size);
}

std::shared_ptr<ValueBlob> BlobPackBuilder::build() {
    checkNotBuilt("build");
    // Set before the blob value is made, so the builder counts as built even if that step throws.
    _built = true;
    return ValueBlob::make(std::exchange(_bytes, Blob()));
}

} // namespace Korvid
