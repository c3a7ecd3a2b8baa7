// Walks a state's documents for materialising a commit: attachments in order, keys in set order.
#include "Korvid_CommitStateDocuments.h"

#include "Korvid_Attachment.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Definitions.h"
#include "Korvid_Stepper.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_WaitCheck.h"

namespace Korvid {

namespace {
// Prepares and walks the documents of one commit's state so that they can be copied elsewhere. The
// plan rebuilds the state, lets the caller extend its target with the source's definitions,
// gathers the blobs in use and sizes a stepper from the totals. One walk serves both the blob
// search and the caller's visitor, so both meet the same keys in the same order.
const std::string kCommitStateDocumentsComponent = "Korvid.CommitStateDocuments";
}

CommitStateDocuments::Plan
CommitStateDocuments::plan(const std::shared_ptr<CommitDatabase>& source, const CommitId& commitId,
                           const std::function<void(const std::shared_ptr<Definitions>&)>& extendTarget,
                           const std::shared_ptr<StepperDelegate>& delegate) {
    Plan plan;
    // Comes before extendTarget, so an id that is not stored raises while the target is still
    // untouched.
    plan.state = CommitStateBuilder::state(source, commitId);
    extendTarget(source->definitions());
    plan.attachments = source->definitions()->attachments();
    plan.blobIds = blobIds(*plan.state, plan.attachments);
    // A blob used by several documents is one step, since blobIds is a set: 5 keys whose documents
    // share 2 blobs give 7 steps. Keys with a nil document are in the count too, so the total is
    // reached only if they are stepped as well.
    plan.stepper = Stepper::make(count(*plan.state, plan.attachments) + plan.blobIds.size(), delegate);
    return plan;
}

void CommitStateDocuments::forEach(const CommitState& state, const Attachments& attachments, const Visit& visit) {
    for (const auto& attachment : attachments) {
        const auto keys = state.keys(attachment);
        for (const auto& element : keys->elements()) {
            // Between two documents: a stop ends the walk here.
            WaitCheck::poll(kCommitStateDocumentsComponent, "forEach");
            const auto key = ValueKey::cast(Value::copy(element));
            visit(attachment, key, state.get(attachment, key));
        }
    }
}

std::set<BlobId> CommitStateDocuments::blobIds(const CommitState& state, const Attachments& attachments) {
    std::set<BlobId> blobIds;
    forEach(state, attachments,
            [&](const std::shared_ptr<Attachment>&, const std::shared_ptr<ValueKey>&,
                const std::shared_ptr<ValueOptional>& document) {
                // A nil optional holds no value to search.
                if (document->isNil())
                    return;
                const std::set<BlobId> used = BlobId::collectFromValue(document->held());
                blobIds.insert(used.begin(), used.end());
            });
    return blobIds;
}

uint64_t CommitStateDocuments::count(const CommitState& state, const Attachments& attachments) {
    uint64_t count = 0;
    for (const auto& attachment : attachments)
        count += state.keys(attachment)->size();
    return count;
}

} // namespace Korvid
