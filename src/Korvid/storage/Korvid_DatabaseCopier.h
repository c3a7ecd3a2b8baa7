#pragma once

#include "Korvid_BlobCopier.h"
#include "Korvid_DatabaseTransferInfo.h"

#include <cstdint>
#include <memory>
#include <set>

namespace Korvid {

class BlobId;
class Database;
class Stepper;
class StepperDelegate;

// Copies one flat database into another: the target's definitions are
// extended with the source's (committed on their own), then every frozen
// blob and every document of the source go over in one exclusive
// transaction on the target, with progress through a Stepper. Blobs move
// as BlobCopier moves them. A stop or a failure before the commit rolls
// the transaction back.
class DatabaseCopier {
public:
    static constexpr uint64_t pieceSize = BlobCopier::pieceSize;

    static std::shared_ptr<DatabaseCopier> make();

    // The delegate may be null.
    DatabaseTransferInfo copy(const std::shared_ptr<Database>& source, const std::shared_ptr<Database>& target,
                              const std::shared_ptr<StepperDelegate>& delegate);

private:
    uint64_t countDocuments() const;
    uint64_t copyBlobs(const std::set<BlobId>& blobIds);
    uint64_t copyDocuments();

    std::shared_ptr<Database> _source;
    std::shared_ptr<Database> _target;
    std::shared_ptr<Stepper> _stepper;
};

} // namespace Korvid
