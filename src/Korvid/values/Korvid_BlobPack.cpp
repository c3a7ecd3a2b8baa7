/*
 * Parses a blob as a pack and finds its regions by name. fromBlob does the validation, header
 * first and then entry by entry, and a single bad entry means that no pack is made. make starts
 * from a descriptor instead: it has BlobPackBuilder lay out the bytes, then sends them through the
 * same parsing. Lookups scan the parsed regions in order; for an absent name query returns null
 * and check throws.
 */
#include "Korvid_BlobPack.h"

#include "Korvid_BlobLayout.h"
#include "Korvid_BlobPackBuilder.h"
#include "Korvid_BlobPackErrors.h"
#include "Korvid_BlobPackRegion.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_ValueBlob.h"

#include <cstring>
#include <limits>

namespace Korvid {

namespace {

const std::string kBlobPackComponent = "Korvid.BlobPack";

// The range test on an entry's data type relies on Double having the highest value in the enum.
constexpr uint32_t kLastDataType = static_cast<uint32_t>(BlobLayout::DataType::Double);

// Assembles the value byte by byte, so neither the machine's byte order nor the alignment of `in`
// matters: 02 01 00 00 read as uint32_t gives 258. Each byte is widened to 64 bits first, since
// shifts go up to 56.
template <class T> T loadLittleEndianInBlobPack(const uint8_t* in) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return static_cast<T>(value);
}

Error notABlobPack(const std::string& reason) { return BlobPackErrors::notABlobPack(kBlobPackComponent, reason); }

} // namespace

BlobPack::BlobPack(Private, std::shared_ptr<ValueBlob> blob, std::vector<std::shared_ptr<BlobPackRegion>> regions)
    : _blob(std::move(blob)), _regions(std::move(regions)) {}

BlobPack::~BlobPack() = default;

std::shared_ptr<BlobPack> BlobPack::fromBlob(std::shared_ptr<ValueBlob> blob) {
    if (!blob)
        throw ContainerErrors::unexpectedNullValue(kBlobPackComponent, "fromBlob");
    const Blob& bytes = blob->blob();
    const uint64_t s = bytes.size();
    // memcmp needs four bytes to look at. The full header size is tested only after the magic, so
    // a short blob of another kind is reported as lacking the magic.
    if (s < 4)
        throw notABlobPack("blob size < 4");
    if (std::memcmp(bytes.data(), kMagic, 4) != 0)
        throw notABlobPack("magic not found");
    if (s < kHeaderSize)
        throw notABlobPack("blob is to small to read entries");
    const uint64_t n = loadLittleEndianInBlobPack<uint64_t>(bytes.data() + 8);
    // Dividing keeps a huge `n` from wrapping, and also bounds the reserve below. A 200-byte blob
    // has room for (200 - 16) / 64 = 2 entries, so 3 is refused.
    if (n > (s - kHeaderSize) / kEntrySize)
        throw notABlobPack("numberOfRegions exceeds blob capacity");
    // Cannot overflow after the capacity test.
    if (s < kHeaderSize + kEntrySize * n)
        throw notABlobPack("blob is to small to read entries");

    std::vector<std::shared_ptr<BlobPackRegion>> regions;
    regions.reserve(n);
    const uint8_t* entry = bytes.data() + kHeaderSize;
    for (uint64_t i = 0; i < n; ++i, entry += kEntrySize) {
        const auto* name = reinterpret_cast<const char*>(entry);
        // The limit of 32 keeps a name without a NUL from running on into the data type field.
        const std::string regionName(name, strnlen(name, 32));
        // Every entry is checked before any region is handed out: a crafted
        // entry must not let a reader step outside the blob or its region.
        const uint32_t dataType = loadLittleEndianInBlobPack<uint32_t>(entry + 32);
        if (dataType > kLastDataType)
            throw notABlobPack("unknown data type in entry " + std::to_string(i));
        const uint8_t components = entry[36];
        if (components == 0)
            throw notABlobPack("no components in entry " + std::to_string(i));
        const BlobLayout layout(static_cast<BlobLayout::DataType>(dataType), components);
        const uint64_t count = loadLittleEndianInBlobPack<uint64_t>(entry + 40);
        const uint64_t offset = loadLittleEndianInBlobPack<uint64_t>(entry + 48);
        const uint64_t byteCount = loadLittleEndianInBlobPack<uint64_t>(entry + 56);
        const uint64_t elementSize = layout.byteCount();
        if (count > std::numeric_limits<uint64_t>::max() / elementSize || byteCount != count * elementSize)
            throw notABlobPack("byteCount does not match count in entry " + std::to_string(i));
        // Compares with the space left, because offset + byteCount could wrap. With 200 bytes in
        // the blob, an offset of 144 leaves 56, so a byte count of 64 is refused.
        if (offset > s || byteCount > s - offset)
            throw notABlobPack("blob is too small for the maximum offset");
        // Cannot overflow: components <= element size, and count x element size fits.
        const uint64_t dataCount = count * components;
        regions.push_back(BlobPackRegion::make(regionName, layout, count, dataCount, offset, byteCount, blob));
    }
    // The blob is moved only now: `bytes` refers into it, and each region was given the pointer
    // during the loop.
    return std::make_shared<BlobPack>(Private{}, std::move(blob), std::move(regions));
}

std::shared_ptr<BlobPack> BlobPack::make(const std::shared_ptr<BlobPackDescriptor>& descriptor) {
    return fromBlob(BlobPackBuilder::make(descriptor)->build());
}

std::shared_ptr<BlobPackRegion> BlobPack::query(const std::string& name) const {
    for (const auto& region : _regions)
        if (region->name() == name)
            return region;
    return nullptr;
}

std::shared_ptr<BlobPackRegion> BlobPack::check(const std::string& name) const {
    auto region = query(name);
    if (!region)
        throw BlobPackErrors::noSuchRegion(kBlobPackComponent, name);
    return region;
}

} // namespace Korvid
