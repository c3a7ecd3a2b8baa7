/*
 * Makes commit ids a type of their own over the shared content id base, which needs the friendship
 * to reach the private error builders.
 */
#pragma once

#include "Korvid_ContentId.h"
#include "Korvid_Error.h"

namespace Korvid {

class CommitId : public ContentId<CommitId> {
public:
    using ContentId<CommitId>::ContentId;

private:
    friend class ContentId<CommitId>;
    static Error sizeError(const std::string& text);
    static Error digitError(const std::string& text, std::size_t index);
};

} // namespace Korvid

template <>
struct std::hash<Korvid::CommitId> {
    std::size_t operator()(const Korvid::CommitId& id) const noexcept { return id.hash(); }
};
