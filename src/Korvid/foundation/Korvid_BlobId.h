#pragma once

#include "Korvid_Blob.h"
#include "Korvid_ContentId.h"
#include "Korvid_Error.h"

#include <memory>
#include <set>
#include <vector>

namespace Korvid {

// The collectors' arguments; their classes live in the layers above.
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

    // The ids that types, values, paths, programs and states refer to. The
    // walks over types, values and programs are built by the documents
    // layer, the ones over commit states by the commit engine: a program
    // calling them links that layer.

    // Whether a value of `type` can hold a blob_id anywhere inside it.
    static bool isUsedBy(const std::shared_ptr<Type>& type);
    // Adds the ids `value` refers to and keeps what `ids` held, the invalid
    // id included. Values must not contain themselves.
    static void collectInto(std::set<BlobId>& ids, const std::shared_ptr<Value>& value);
    // The ids `value` refers to, without the invalid id.
    static std::set<BlobId> collectFromValue(const std::shared_ptr<Value>& value);
    // The ids in the values a path's components carry (map keys may hold them).
    static std::set<BlobId> collectFromPath(const std::shared_ptr<Path>& path);
    // The ids in the paths and values of the opcodes, in order.
    static std::set<BlobId> collectFromOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes);
    static std::set<BlobId> collectFromValueProgram(const std::shared_ptr<ValueProgram>& program);
    // The ids of every program of the state, disabled ones included.
    static std::set<BlobId> collectFromCommitState(const std::shared_ptr<CommitState>& state);
    // The ids of the state's pending mutations.
    static std::set<BlobId> collectFromCommitMutableState(const std::shared_ptr<CommitMutableState>& state);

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
