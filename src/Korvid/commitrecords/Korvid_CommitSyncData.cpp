/*
 * Moves the codec name, digest and commit list through the factory into one shared object, so the
 * list's elements are not copied.
 */
#include "Korvid_CommitSyncData.h"

namespace Korvid {

std::shared_ptr<CommitSyncData> CommitSyncData::make(std::string&& codecName, std::string&& definitionsHexDigest,
                                                     std::vector<std::shared_ptr<CommitData>>&& commitDatas) {
    // Named rvalue references are lvalues, so without std::move these would not bind to the
    // constructor's parameters.
    return std::make_shared<CommitSyncData>(std::move(codecName), std::move(definitionsHexDigest),
                                            std::move(commitDatas));
}

CommitSyncData::CommitSyncData(std::string&& codecName, std::string&& definitionsHexDigest,
                               std::vector<std::shared_ptr<CommitData>>&& commitDatas)
    : _codecName(std::move(codecName)), _definitionsHexDigest(std::move(definitionsHexDigest)),
      _commitDatas(std::move(commitDatas)) {}

} // namespace Korvid
