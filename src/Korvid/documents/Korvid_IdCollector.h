#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"

#include <memory>
#include <set>
#include <vector>

namespace Korvid {

class Path;
class Type;
class Value;
class ValueOpcode;
class ValueProgram;

// The content ids of one kind (BlobId, CommitId) that types, values, paths
// and programs refer to.
template <class Id>
class IdCollector {
public:
    // Whether a value of `type` can hold such an id anywhere inside it.
    static bool isUsedBy(const std::shared_ptr<Type>& type);
    // Adds the ids `value` refers to and keeps what `ids` held, the invalid
    // id included. Values must not contain themselves.
    static void collectInto(std::set<Id>& ids, const std::shared_ptr<Value>& value);
    // The ids `value` refers to, without the invalid id.
    static std::set<Id> collectFromValue(const std::shared_ptr<Value>& value);
    // The ids in the values a path's components carry (map keys may hold them).
    static std::set<Id> collectFromPath(const std::shared_ptr<Path>& path);
    // The ids in the paths and values of the opcodes, in order.
    static std::set<Id> collectFromOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes);
    static std::set<Id> collectFromValueProgram(const std::shared_ptr<ValueProgram>& program);
};

extern template class IdCollector<BlobId>;
extern template class IdCollector<CommitId>;

} // namespace Korvid
