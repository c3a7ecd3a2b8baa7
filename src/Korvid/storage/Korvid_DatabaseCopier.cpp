// Copies one flat database into another: definitions, then frozen blobs and documents in one transaction.
#include "Korvid_DatabaseCopier.h"

#include "Korvid_Attachment.h"
#include "Korvid_BlobCopier.h"
#include "Korvid_BlobStoringTransaction.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Database.h"
#include "Korvid_Databasing.h"
#include "Korvid_Definitions.h"
#include "Korvid_Stepper.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"

namespace Korvid {

namespace {
// Runs one copy from start to finish inside copy(), which keeps the two databases and the stepper
// in members for its private helpers. The target's definitions are extended first, then the work
// is counted, then blobs go over before documents, because DatabaseSQLite::set refuses a document
// that names a blob the target lacks. The helpers read those members without checking them, so
// they may run only from within copy().
const std::string kDatabaseCopierComponent = "Korvid.DatabaseCopier";
}

std::shared_ptr<DatabaseCopier> DatabaseCopier::make() { return std::make_shared<DatabaseCopier>(); }

DatabaseTransferInfo DatabaseCopier::copy(const std::shared_ptr<Database>& source,
                                          const std::shared_ptr<Database>& target,
                                          const std::shared_ptr<StepperDelegate>& delegate) {
    if (!source || !target)
        throw ContainerErrors::unexpectedNullValue(kDatabaseCopierComponent, "copy");
    _source = source;
    _target = target;
    // Has to come before the transaction below: DatabaseSQLite::extendDefinitions throws while one
    // is open.
    _target->extendDefinitions(_source->definitions());
    const std::set<BlobId> blobIds = _source->blobIds();
    const uint64_t documents = countDocuments();
    // With 3 blobs and 5 stored keys the stepper is made for 8 steps.
    _stepper = Stepper::make(documents + blobIds.size(), delegate);
    // One transaction: a stop between two items leaves the target as it was.
    BlobStoringTransaction transaction(*_target->databasing(), TransactionMode::Exclusive);
    DatabaseTransferInfo info;
    info.blobs = copyBlobs(blobIds);
    info.documents = copyDocuments();
    transaction.commit();
    _stepper.reset();
    _target.reset();
    _source.reset();
    return info;
}

uint64_t DatabaseCopier::countDocuments() const {
    uint64_t count = 0;
    for (const auto& attachment : _source->definitions()->attachments())
        count += _source->keys(attachment)->size();
    return count;
}

uint64_t DatabaseCopier::copyBlobs(const std::set<BlobId>& blobIds) {
    _stepper->setAction("Copying Blobs...");
    return BlobCopier::copy(*_source->databasing(), *_target->databasing(), blobIds, *_stepper);
}

uint64_t DatabaseCopier::copyDocuments() {
    _stepper->setAction("Copying Documents...");
    uint64_t count = 0;
    for (const auto& attachment : _source->definitions()->attachments()) {
        const auto keys = _source->keys(attachment);
        for (const auto& element : keys->elements()) {
            // Stepped before the nil check, so that progress agrees with countDocuments, which
            // counts keys: 5 keys of which one reads as nil give 5 steps and a returned count of
            // 4.
            _stepper->step();
            const auto key = ValueKey::cast(element);
            const auto document = _source->get(attachment, key);
            // A key listed above may have no document by the time it is read.
            if (document->isNil())
                continue;
            _target->set(attachment, key, document->held());
            ++count;
        }
    }
    return count;
}

} // namespace Korvid
