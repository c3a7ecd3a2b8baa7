#pragma once

#include <memory>
#include <vector>

namespace Korvid {

class Attachment;
class CommitMergeConflict;
class ValueKey;
class ValueOptional;

// The loci of one document (attachment, key), the unit reconciliation works
// on, with the whole merged document as their context. Immutable.
class CommitMergeDocument {
    struct Private {
        explicit Private() = default;
    };

public:
    using Conflicts = std::vector<std::shared_ptr<CommitMergeConflict>>;

    CommitMergeDocument(Private, std::shared_ptr<Attachment>&& attachment, std::shared_ptr<ValueKey>&& key,
                        std::shared_ptr<ValueOptional>&& mergedValue, Conflicts&& conflicts);

    static std::shared_ptr<CommitMergeDocument> make(std::shared_ptr<Attachment> attachment,
                                                     std::shared_ptr<ValueKey> key,
                                                     std::shared_ptr<ValueOptional> mergedValue, Conflicts conflicts);

    const std::shared_ptr<Attachment>& attachment() const { return _attachment; }
    const std::shared_ptr<ValueKey>& key() const { return _key; }
    // Nil when the merge holds no such document.
    const std::shared_ptr<ValueOptional>& mergedValue() const { return _mergedValue; }
    // In the order they were found.
    const Conflicts& conflicts() const { return _conflicts; }

private:
    const std::shared_ptr<Attachment> _attachment;
    const std::shared_ptr<ValueKey> _key;
    const std::shared_ptr<ValueOptional> _mergedValue;
    const Conflicts _conflicts;
};

} // namespace Korvid
