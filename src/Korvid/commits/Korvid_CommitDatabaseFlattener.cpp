// Flattens one commit of a commit database into a new root commit of another: its blobs, then its documents.
#include "Korvid_CommitDatabaseFlattener.h"

#include "Korvid_BlobCopier.h"
#include "Korvid_BlobStoringTransaction.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_CommitStateDocuments.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Stepper.h"
#include "Korvid_ValueOptional.h"

namespace Korvid {

std::shared_ptr<CommitDatabaseFlattener> CommitDatabaseFlattener::make() {
    return std::make_shared<CommitDatabaseFlattener>();
}

std::pair<uint64_t, uint64_t> CommitDatabaseFlattener::flatten(const std::shared_ptr<CommitDatabase>& source,
                                                               const CommitId& commitId,
                                                               const std::shared_ptr<CommitDatabase>& target,
                                                               const std::string& label,
                                                               const std::shared_ptr<StepperDelegate>& delegate) {
    if (!source || !target)
        throw ContainerErrors::unexpectedNullValue("Korvid.CommitDatabaseFlattener", "flatten");
    _source = source;
    _target = target;
    const auto plan = CommitStateDocuments::plan(
        _source, commitId,
        [&](const std::shared_ptr<Definitions>& definitions) { _target->extendDefinitions(definitions); }, delegate);
    _stepper = plan.stepper;

    const auto storage = _target->commitDatabasing();
    // The blobs and the commit that refers to them in one transaction: a
    // stop or a failure before its end leaves none of them behind (the
    // target has no call that removes a blob).
    BlobStoringTransaction transaction(*storage, TransactionMode::Exclusive);
    _stepper->setAction("Copying Blobs ...");
    const uint64_t blobs = BlobCopier::copy(*_source->commitDatabasing(), *storage, plan.blobIds, *_stepper);

    // Over the target's registry as the extension left it.
    const auto mutableState = CommitMutableState::make(CommitStateBuilder::initialState(_target));
    _stepper->setAction("Copying Documents ...");
    uint64_t documents = 0;
    CommitStateDocuments::forEach(*plan.state, plan.attachments,
                                  [&](const std::shared_ptr<Attachment>& attachment,
                                      const std::shared_ptr<ValueKey>& key,
                                      const std::shared_ptr<ValueOptional>& document) {
                                      _stepper->step();
                                      if (document->isNil())
                                          return;
                                      mutableState->set(attachment, key, document->held());
                                      ++documents;
                                  });
    _target->commitMutations(label, mutableState);
    transaction.commit();

    _stepper.reset();
    _target.reset();
    _source.reset();
    return {documents, blobs};
}

} // namespace Korvid
