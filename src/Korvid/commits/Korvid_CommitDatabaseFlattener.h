#pragma once

#include "Korvid_CommitId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Korvid {

class CommitDatabase;
class Stepper;
class StepperDelegate;

// Collapses one commit of a commit database into one commit of another: the
// state the source reaches at that commit becomes a Mutations commit of the
// target with no parent (a new root), one whole-document set per document.
// The target's definitions are extended with the source's first (committed
// on their own), and only the blobs the documents refer to are copied; they
// and the commit are written in one exclusive transaction of the target's
// storage, which a stop or a failure before its end rolls back. A blob the
// target holds already is skipped; a reservation there is filled. Progress
// goes through a Stepper: one step per blob and per key.
class CommitDatabaseFlattener {
public:
    static std::shared_ptr<CommitDatabaseFlattener> make();

    // The invalid id flattens the empty state. The delegate may be null.
    // Returns (documents written, blobs copied); the new commit's id is not
    // returned.
    std::pair<uint64_t, uint64_t> flatten(const std::shared_ptr<CommitDatabase>& source, const CommitId& commitId,
                                          const std::shared_ptr<CommitDatabase>& target, const std::string& label,
                                          const std::shared_ptr<StepperDelegate>& delegate);

private:
    // The run's objects, held while it goes on.
    std::shared_ptr<CommitDatabase> _source;
    std::shared_ptr<CommitDatabase> _target;
    std::shared_ptr<Stepper> _stepper;
};

} // namespace Korvid
