/*
 * Builds the record of one locus by passing seven handles from the caller through make into const
 * members. Nothing is checked or copied on the way: a null argument is stored as it is, and the
 * values stay shared with whoever supplied them.
 */
#include "Korvid_CommitMergeConflict.h"

#include "Korvid_Attachment.h"
#include "Korvid_Path.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"

namespace Korvid {

// The Private tag can be named only inside the class, so make is the only way in, although the
// constructor is public for make_shared.
CommitMergeConflict::CommitMergeConflict(Private, std::shared_ptr<Attachment>&& attachment,
                                         std::shared_ptr<ValueKey>&& key, std::shared_ptr<Path>&& path,
                                         std::shared_ptr<ValueOptional>&& baseValue,
                                         std::shared_ptr<ValueOptional>&& oursValue,
                                         std::shared_ptr<ValueOptional>&& theirsValue,
                                         std::shared_ptr<ValueOptional>&& mergedValue)
    : _attachment(std::move(attachment)), _key(std::move(key)), _path(std::move(path)),
      _baseValue(std::move(baseValue)), _oursValue(std::move(oursValue)), _theirsValue(std::move(theirsValue)),
      _mergedValue(std::move(mergedValue)) {}

std::shared_ptr<CommitMergeConflict>
CommitMergeConflict::make(std::shared_ptr<Attachment> attachment, std::shared_ptr<ValueKey> key,
                          std::shared_ptr<Path> path, std::shared_ptr<ValueOptional> baseValue,
                          std::shared_ptr<ValueOptional> oursValue, std::shared_ptr<ValueOptional> theirsValue,
                          std::shared_ptr<ValueOptional> mergedValue) {
    // The arguments are already make's own handles, so moving them on leaves the caller's pointers
    // untouched.
    return std::make_shared<CommitMergeConflict>(Private(), std::move(attachment), std::move(key), std::move(path),
                                                 std::move(baseValue), std::move(oursValue), std::move(theirsValue),
                                                 std::move(mergedValue));
}

} // namespace Korvid
