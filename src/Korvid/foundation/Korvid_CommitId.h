#pragma once

#include "Korvid_Blob.h"
#include "Korvid_ContentId.h"
#include "Korvid_Error.h"

#include <memory>
#include <set>
#include <vector>

namespace Korvid {

// Declared here for the headers that always had them from this one.
class CommitMutableState;
class CommitState;
class Path;
class Type;
class Value;
class ValueOpcode;
class ValueProgram;

class CommitId : public ContentId<CommitId> {
public:
    using ContentId<CommitId>::ContentId;
    CommitId() = default;
    // SHA-1 of the bytes; which bytes identify a commit is the commit engine's choice.
    explicit CommitId(const Blob& data);

    // The ids that values, paths, programs and states refer to are collected
    // by IdCollector (documents) and CommitStateIdCollector (commit engine).

private:
    friend class ContentId<CommitId>;
    static Bytes digestOf(const Blob& data);
    static Error sizeError(const std::string& text);
    static Error digitError(const std::string& text, std::size_t index);
};

} // namespace Korvid

template <>
struct std::hash<Korvid::CommitId> {
    std::size_t operator()(const Korvid::CommitId& id) const noexcept { return id.hash(); }
};
