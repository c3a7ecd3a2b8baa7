#pragma once

#include "Korvid_Blob.h"
#include "Korvid_ContentId.h"
#include "Korvid_Error.h"

#include <memory>
#include <set>
#include <vector>

namespace Korvid {

// Declared here for the headers that always had them from this one.
class BlobLayout;
class CommitMutableState;
class CommitState;
class Path;
class Type;
class Value;
class ValueOpcode;
class ValueProgram;

class BlobId : public ContentId<BlobId> {
public:
    using ContentId<BlobId>::ContentId;
    BlobId() = default;
    // The id of a blob's content: SHA-1 over the layout's data type (signed)
    // and component count (unsigned), each as 8 little-endian bytes, then the
    // blob's bytes. The same bytes under the same layout always get this id.
    BlobId(const BlobLayout& layout, const Blob& blob);

    // The ids that values, paths, programs and states refer to are collected
    // by IdCollector (documents) and CommitStateIdCollector (commit engine).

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
