#pragma once

#include "Korvid_Blob.h"
#include "Korvid_ContentId.h"
#include "Korvid_Error.h"

namespace Korvid {

class BlobLayout;

class BlobId : public ContentId<BlobId> {
public:
    using ContentId<BlobId>::ContentId;
    BlobId() = default;
    // The id of a blob's content: SHA-1 over the layout's data type (signed)
    // and component count (unsigned), each as 8 little-endian bytes, then the
    // blob's bytes. The same bytes under the same layout always get this id.
    BlobId(const BlobLayout& layout, const Blob& blob);

private:
    friend class ContentId<BlobId>;
    static Bytes digestOf(const BlobLayout& layout, const Blob& blob);
    static Error sizeError(const std::string& text);
    static Error digitError(const std::string& text, std::size_t index);
};

} // namespace Korvid

template <>
struct std::hash<Korvid::BlobId> {
    std::size_t operator()(const Korvid::BlobId& id) const noexcept { return id.hash(); }
};
