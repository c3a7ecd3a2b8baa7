/*
 * Passes the byte buffer by move from make through the constructor into the member, so an rvalue
 * argument is handed along rather than copied.
 */
#include "Korvid_BlobData.h"

#include <utility>

namespace Korvid {

BlobData::BlobData(const BlobId& blobId, BlobLayout blobLayout, Blob blob)
    : _blobId(blobId), _blobLayout(blobLayout), _blob(std::move(blob)) {}

std::shared_ptr<BlobData> BlobData::make(const BlobId& blobId, BlobLayout blobLayout, Blob blob) {
    return std::make_shared<BlobData>(blobId, blobLayout, std::move(blob));
}

} // namespace Korvid
