/*
 * Records where one region lies and how its elements are laid out, exactly as given. Nothing is
 * compared with the blob's size here, so the caller must pass figures that already agree.
 */
#include "Korvid_BlobPackRegion.h"

#include "Korvid_ValueBlob.h"

namespace Korvid {

BlobPackRegion::BlobPackRegion(Private, std::string name, BlobLayout blobLayout, uint64_t count, uint64_t dataCount,
                               uint64_t offset, uint64_t byteCount, std::shared_ptr<ValueBlob> blob)
    : _name(std::move(name)), _blobLayout(blobLayout), _count(count), _dataCount(dataCount), _offset(offset),
      _byteCount(byteCount), _blob(std::move(blob)) {}

BlobPackRegion::~BlobPackRegion() = default;

// The Private tag can be named only inside the class, so outside code has to come through here,
// while make_shared can still call the public constructor.
std::shared_ptr<BlobPackRegion> BlobPackRegion::make(std::string name, BlobLayout blobLayout, uint64_t count,
                                                     uint64_t dataCount, uint64_t offset, uint64_t byteCount,
                                                     std::shared_ptr<ValueBlob> blob) {
    return std::make_shared<BlobPackRegion>(Private{}, std::move(name), blobLayout, count, dataCount, offset, byteCount,
                                            std::move(blob));
}

} // namespace Korvid
