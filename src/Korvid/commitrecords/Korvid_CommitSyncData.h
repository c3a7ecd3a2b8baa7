#pragma once

#include "Korvid_CommitData.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// The commits one commit database hands another, with what the receiver
// needs to read them: the codec their opcodes were encoded with and the
// producer's definitions digest. Immutable.
class CommitSyncData {
public:
    static std::shared_ptr<CommitSyncData> make(std::string&& codecName, std::string&& definitionsHexDigest,
                                                std::vector<std::shared_ptr<CommitData>>&& commitDatas);

    CommitSyncData(std::string&& codecName, std::string&& definitionsHexDigest,
                   std::vector<std::shared_ptr<CommitData>>&& commitDatas);

    const std::string& codecName() const { return _codecName; }
    const std::string& definitionsHexDigest() const { return _definitionsHexDigest; }
    const std::vector<std::shared_ptr<CommitData>>& commitDatas() const { return _commitDatas; }

private:
    std::string _codecName;
    std::string _definitionsHexDigest;
    std::vector<std::shared_ptr<CommitData>> _commitDatas;
};

} // namespace Korvid
