/*
 * Moves a header and its data from the factory into the record's fields, leaving the caller's
 * header pointer null.
 */
#include "Korvid_CommitData.h"

namespace Korvid {

std::shared_ptr<CommitData> CommitData::make(std::shared_ptr<CommitHeader>&& header, Blob&& data) {
    return std::make_shared<CommitData>(std::move(header), std::move(data));
}

CommitData::CommitData(std::shared_ptr<CommitHeader>&& header, Blob&& data)
    : _header(std::move(header)), _data(std::move(data)) {}

} // namespace Korvid
