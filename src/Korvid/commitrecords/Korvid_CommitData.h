#pragma once

#include "Korvid_Blob.h"
#include "Korvid_CommitHeader.h"

#include <memory>

namespace Korvid {

// One commit as a database stores it and hands it to another: its header
// and its opcodes encoded with the database's codec (empty for Disable,
// Enable and Merge).
class CommitData {
public:
    // Both are moved in; nothing is checked.
    static std::shared_ptr<CommitData> make(std::shared_ptr<CommitHeader>&& header, Blob&& data);

    CommitData(std::shared_ptr<CommitHeader>&& header, Blob&& data);

    const std::shared_ptr<CommitHeader>& header() const { return _header; }
    const Blob& data() const { return _data; }

private:
    std::shared_ptr<CommitHeader> _header;
    Blob _data;
};

} // namespace Korvid
