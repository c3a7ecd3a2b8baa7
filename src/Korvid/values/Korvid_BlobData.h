#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"

#include <cstdint>
#include <memory>

namespace Korvid {

// The bytes of one blob with its id and layout, as one database hands blobs
// to another. Its size is the length of its bytes. Never changed once made.
class BlobData {
public:
    BlobData(const BlobId& blobId, BlobLayout blobLayout, Blob blob);

    // The bytes are moved in.
    static std::shared_ptr<BlobData> make(const BlobId& blobId, BlobLayout blobLayout, Blob blob);

    const BlobId& blobId() const { return _blobId; }
    const BlobLayout& blobLayout() const { return _blobLayout; }
    const Blob& blob() const { return _blob; }
    uint64_t size() const { return _blob.size(); }

private:
    BlobId _blobId;
    BlobLayout _blobLayout;
    Blob _blob;
};

} // namespace Korvid
