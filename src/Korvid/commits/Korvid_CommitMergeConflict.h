#pragma once

#include <memory>

namespace Korvid {

class Attachment;
class Path;
class ValueKey;
class ValueOptional;

// One locus of a merge: a place in one document where one head's intent did
// not survive what the merge produced. The four values are optionals of one
// optional type (that of the value at the path on the ours side), nil where
// the side has no document or the path does not apply to it. They are parts
// of the documents the analysis read, not copies of them. Immutable.
class CommitMergeConflict {
    struct Private {
        explicit Private() = default;
    };

public:
    CommitMergeConflict(Private, std::shared_ptr<Attachment>&& attachment, std::shared_ptr<ValueKey>&& key,
                        std::shared_ptr<Path>&& path, std::shared_ptr<ValueOptional>&& baseValue,
                        std::shared_ptr<ValueOptional>&& oursValue, std::shared_ptr<ValueOptional>&& theirsValue,
                        std::shared_ptr<ValueOptional>&& mergedValue);

    static std::shared_ptr<CommitMergeConflict>
    make(std::shared_ptr<Attachment> attachment, std::shared_ptr<ValueKey> key, std::shared_ptr<Path> path,
         std::shared_ptr<ValueOptional> baseValue, std::shared_ptr<ValueOptional> oursValue,
         std::shared_ptr<ValueOptional> theirsValue, std::shared_ptr<ValueOptional> mergedValue);

    const std::shared_ptr<Attachment>& attachment() const { return _attachment; }
    const std::shared_ptr<ValueKey>& key() const { return _key; }
    // The root path stands for the whole document.
    const std::shared_ptr<Path>& path() const { return _path; }
    // Nil in a two-way analysis.
    const std::shared_ptr<ValueOptional>& baseValue() const { return _baseValue; }
    const std::shared_ptr<ValueOptional>& oursValue() const { return _oursValue; }
    const std::shared_ptr<ValueOptional>& theirsValue() const { return _theirsValue; }
    const std::shared_ptr<ValueOptional>& mergedValue() const { return _mergedValue; }

private:
    const std::shared_ptr<Attachment> _attachment;
    const std::shared_ptr<ValueKey> _key;
    const std::shared_ptr<Path> _path;
    const std::shared_ptr<ValueOptional> _baseValue;
    const std::shared_ptr<ValueOptional> _oursValue;
    const std::shared_ptr<ValueOptional> _theirsValue;
    const std::shared_ptr<ValueOptional> _mergedValue;
};

} // namespace Korvid
