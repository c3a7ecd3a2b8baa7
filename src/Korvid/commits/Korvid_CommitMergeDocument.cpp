/*
 * Groups the conflicts of one document with its key and merged value, moving them all from make
 * into const members. It does not check that the conflicts belong to that attachment and key, nor
 * that the list is filled; the caller must see to both.
 */
#include "Korvid_CommitMergeDocument.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"

namespace Korvid {

CommitMergeDocument::CommitMergeDocument(Private, std::shared_ptr<Attachment>&& attachment,
                                         std::shared_ptr<ValueKey>&& key, std::shared_ptr<ValueOptional>&& mergedValue,
                                         Conflicts&& conflicts)
    : _attachment(std::move(attachment)), _key(std::move(key)), _mergedValue(std::move(mergedValue)),
      _conflicts(std::move(conflicts)) {}

// The list is taken by value: a caller that moves its vector in pays for no copy, and one that
// keeps it can change it later without effect here.
std::shared_ptr<CommitMergeDocument> CommitMergeDocument::make(std::shared_ptr<Attachment> attachment,
                                                               std::shared_ptr<ValueKey> key,
                                                               std::shared_ptr<ValueOptional> mergedValue,
                                                               Conflicts conflicts) {
    return std::make_shared<CommitMergeDocument>(Private(), std::move(attachment), std::move(key),
                                                 std::move(mergedValue), std::move(conflicts));
}

} // namespace Korvid
