// Writes one commit of a commit database into a flat database: definitions, blobs, then documents.
#include "Korvid_CommitDatabaseToDatabaseConverter.h"

#include "Korvid_BlobCopier.h"
#include "Korvid_BlobStoringTransaction.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateDocuments.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Database.h"
#include "Korvid_Stepper.h"
#include "Korvid_ValueOptional.h"

namespace Korvid {

std::shared_ptr<CommitDatabaseToDatabaseConverter> CommitDatabaseToDatabaseConverter::make() {
    return std::make_shared<CommitDatabaseToDatabaseConverter>();
}

std::pair<uint64_t, uint64_t>
CommitDatabaseToDatabaseConverter::convert(const std::shared_ptr<CommitDatabase>& source, const CommitId& commitId,
                                           const std::shared_ptr<Database>& target,
                                           const std::shared_ptr<StepperDelegate>& delegate) {
    // Refused before either member is assigned or the target is touched; a null delegate is let
    // through to the plan.
    if (!source || !target)
        throw ContainerErrors::unexpectedNullValue("Korvid.CommitDatabaseToDatabaseConverter", "convert");
    _source = source;
    _target = target;
    // Planned before the transaction opens, since everything below feeds on the result: the
    // stepper, the blob ids, the state and its attachments. The lambda extends the target's
    // definitions with those the plan hands it.
    const auto plan = CommitStateDocuments::plan(
        _source, commitId,
        [&](const std::shared_ptr<Definitions>& definitions) { _target->extendDefinitions(definitions); }, delegate);
    _stepper = plan.stepper;

    // One transaction: a stop between two items leaves the target as it was.
    BlobStoringTransaction transaction(*_target->databasing(), TransactionMode::Exclusive);
    _stepper->setAction("Copying Blobs ...");
    const uint64_t blobs =
        BlobCopier::copy(*_source->commitDatabasing(), *_target->databasing(), plan.blobIds, *_stepper);
    _stepper->setAction("Copying Documents ...");
    uint64_t documents = 0;
    CommitStateDocuments::forEach(*plan.state, plan.attachments,
                                  [&](const std::shared_ptr<Attachment>& attachment,
                                      const std::shared_ptr<ValueKey>& key,
                                      const std::shared_ptr<ValueOptional>& document) {
                                      // Counted before the nil check, so a key without a document
                                      // still advances the progress: 5 keys of which 2 are nil
                                      // make 5 steps and 3 documents.
                                      _stepper->step();
                                      if (document->isNil())
                                          return;
                                      _target->set(attachment, key, document->held());
                                      ++documents;
                                  });
    // Reached only when no copy or step has thrown; an exception above leaves the transaction
    // uncommitted, and the rollback drops the blobs together with the documents.
    transaction.commit();

    _stepper.reset();
    _target.reset();
    _source.reset();
    // Documents come first in the pair although blobs are copied first; both are uint64_t, so a
    // swap would compile unnoticed.
    return {documents, blobs};
}

} // namespace Korvid
