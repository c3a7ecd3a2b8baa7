#pragma once

#include "Korvid_CommitId.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Korvid {

class CommitDatabase;
class Database;
class Stepper;
class StepperDelegate;

// Materialises one commit of a commit database as a flat document database:
// the target's definitions are extended with the source's, then the blobs
// the commit's documents refer to and the documents themselves are written
// in one exclusive transaction of the target, committed after the last
// document. A blob the target holds already is skipped; a reservation there
// is filled. Progress goes through a Stepper: one step per blob and per key.
// A stop or a failure before the commit rolls the transaction back.
class CommitDatabaseToDatabaseConverter {
public:
    static std::shared_ptr<CommitDatabaseToDatabaseConverter> make();

    // The invalid id converts the empty state. The delegate may be null.
    // Returns (documents written, blobs copied).
    std::pair<uint64_t, uint64_t> convert(const std::shared_ptr<CommitDatabase>& source, const CommitId& commitId,
                                          const std::shared_ptr<Database>& target,
                                          const std::shared_ptr<StepperDelegate>& delegate);

private:
    // The run's objects, held while it goes on.
    std::shared_ptr<CommitDatabase> _source;
    std::shared_ptr<Database> _target;
    std::shared_ptr<Stepper> _stepper;
};

} // namespace Korvid
