#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_DatabaseTransferInfo.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Korvid {

class CommitDatabase;
class CommitMutableState;
class Database;
class Stepper;
class StepperDelegate;

// Brings a flat database under version control: the whole state of the
// source becomes one Mutations commit of the target, with no parent (a new
// root when the target holds commits), one document set per document. The
// target's definitions are extended with the source's first (committed on
// their own); only the blobs the documents refer to are copied, as
// BlobCopier moves them, and they and the commit are written in one
// exclusive transaction of the target's storage, which a stop or a failure
// before its end rolls back. Progress goes through a Stepper.
class DatabaseToCommitDatabaseConverter {
public:
    static std::shared_ptr<DatabaseToCommitDatabaseConverter> make();

    // The delegate may be null. The new commit's id is not returned.
    DatabaseTransferInfo convert(const std::shared_ptr<Database>& source, const std::shared_ptr<CommitDatabase>& target,
                                 const std::string& label, const std::shared_ptr<StepperDelegate>& delegate);

private:
    std::set<BlobId> collectBlobIds() const;
    uint64_t countDocuments() const;
    uint64_t copyBlobs(const std::set<BlobId>& blobIds);
    uint64_t copyDocuments(const std::shared_ptr<CommitMutableState>& mutableState, const std::string& label);

    std::shared_ptr<Database> _source;
    std::shared_ptr<CommitDatabase> _target;
    std::shared_ptr<Stepper> _stepper;
};

} // namespace Korvid
