#pragma once

#include "Korvid_ContentId.h"
#include "Korvid_Error.h"

namespace Korvid {

class BlobId : public ContentId<BlobId> {
public:
    using ContentId<BlobId>::ContentId;

private:
    friend class ContentId<BlobId>;
    static Error sizeError(const std::string& text);
    static Error digitError(const std::string& text, std::size_t index);
};

} // namespace Korvid

template <>
struct std::hash<Korvid::BlobId> {
    std::size_t operator()(const Korvid::BlobId& id) const noexcept { return id.hash(); }
};
