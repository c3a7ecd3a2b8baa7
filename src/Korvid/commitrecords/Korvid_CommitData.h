#pragma once

#include "Korvid_Blob.h"
#include "Korvid_CommitHeader.h"

#include <memory>
#include <vector>

namespace Korvid {

// One commit as a database stores it and hands it to another: its header
// and its opcodes encoded with the database's codec (empty for Disable,
// Enable and Merge).
class CommitData {
public:
    // Both are moved in; nothing is checked.
    static std::shared_ptr<CommitData> make(std::shared_ptr<CommitHeader>&& header, Blob&& data);

    CommitData(std::shared_ptr<CommitHeader>&& header, Blob&& data);

    // The same records in an order where every commit follows its parent
    // and, unless it is a Mutations commit, its target: the reverse
    // postorder of a depth-first search from the invalid id, the followers
    // of a commit taken in ascending id order. An id given twice is listed
    // twice. A parent or target that is neither invalid nor in the input
    // raises CommitDataErrors 0, naming it and the commit that needs it.
    static std::vector<std::shared_ptr<CommitData>> sort(const std::vector<std::shared_ptr<CommitData>>& commitDatas);

    const std::shared_ptr<CommitHeader>& header() const { return _header; }
    const Blob& data() const { return _data; }

private:
    std::shared_ptr<CommitHeader> _header;
    Blob _data;
};

} // namespace Korvid
