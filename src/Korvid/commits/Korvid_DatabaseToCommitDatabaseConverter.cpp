// Brings a flat database under version control as one Mutations commit of a commit database.
#include "Korvid_DatabaseToCommitDatabaseConverter.h"

#include "Korvid_Attachment.h"
#include "Korvid_BlobCopier.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobStoringTransaction.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Database.h"
#include "Korvid_Definitions.h"
#include "Korvid_Stepper.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_WaitCheck.h"

namespace Korvid {

namespace {
const std::string kDatabaseToCommitDatabaseConverterComponent = "Korvid.DatabaseToCommitDatabaseConverter";
}

std::shared_ptr<DatabaseToCommitDatabaseConverter> DatabaseToCommitDatabaseConverter::make() {
    return std::make_shared<DatabaseToCommitDatabaseConverter>();
}

// The order is fixed: definitions, the blob walk, the document count, then both copies. The
// helpers read the databases and the stepper from members, so one converter must not run two
// conversions at once.
DatabaseTransferInfo DatabaseToCommitDatabaseConverter::convert(const std::shared_ptr<Database>& source,
                                                                const std::shared_ptr<CommitDatabase>& target,
                                                                const std::string& label,
                                                                const std::shared_ptr<StepperDelegate>& delegate) {
    if (!source || !target)
        throw ContainerErrors::unexpectedNullValue(kDatabaseToCommitDatabaseConverterComponent, "convert");
    _source = source;
    _target = target;
    // Done before the transaction opens, so a rollback of the copies does not take the definitions
    // back.
    _target->extendDefinitions(_source->definitions());
    const std::set<BlobId> blobIds = collectBlobIds();
    const uint64_t documents = countDocuments();
    // One step per key and one per distinct blob: 10 documents sharing 3 blobs give a total of 13.
    _stepper = Stepper::make(documents + blobIds.size(), delegate);
    const auto storage = _target->commitDatabasing();
    DatabaseTransferInfo info;
    {
        // The blobs and the commit that refers to them in one transaction:
        // a stop or a failure before its end leaves none of them behind
        // (the target has no call that removes a blob).
        BlobStoringTransaction transaction(*storage, TransactionMode::Exclusive);
        info.blobs = copyBlobs(blobIds);
        // Building on the initial state, not on a commit the target already holds, is what leaves
        // the new commit without a parent.
        info.documents = copyDocuments(CommitMutableState::make(CommitStateBuilder::initialState(_target)), label);
        transaction.commit();
    }
    // A converter kept for reuse then holds no reference to either database.
    _stepper.reset();
    _target.reset();
    _source.reset();
    return info;
}

// Reads the documents once here, and copyDocuments reads them again, so only ids are kept in
// memory between the two. The set merges repeats: two documents that refer to the same blob add
// one id.
std::set<BlobId> DatabaseToCommitDatabaseConverter::collectBlobIds() const {
    std::set<BlobId> blobIds;
    for (const auto& attachment : _source->definitions()->attachments()) {
        const auto keys = _source->keys(attachment);
        for (const auto& element : keys->elements()) {
            // Before the steps are counted: a stop ends the walk here too.
            WaitCheck::poll(kDatabaseToCommitDatabaseConverterComponent, "convert");
            const auto document = _source->get(attachment, ValueKey::cast(element));
            if (!document->isNil()) {
                const std::set<BlobId> used = BlobId::collectFromValue(document->held());
                blobIds.insert(used.begin(), used.end());
            }
        }
    }
    return blobIds;
}

// Counts keys without reading what they hold, so a key whose document is nil counts too.
uint64_t DatabaseToCommitDatabaseConverter::countDocuments() const {
    uint64_t count = 0;
    for (const auto& attachment : _source->definitions()->attachments())
        count += _source->keys(attachment)->size();
    return count;
}

// Uses the same stepper as copyDocuments, so both phases advance one shared total and only the
// action text changes.
uint64_t DatabaseToCommitDatabaseConverter::copyBlobs(const std::set<BlobId>& blobIds) {
    _stepper->setAction("Copying Blobs...");
    return BlobCopier::copy(*_source->databasing(), *_target->commitDatabasing(), blobIds, *_stepper);
}

// Gathers the documents of all attachments in the mutable state before committing, which is what
// makes the whole source a single commit.
uint64_t DatabaseToCommitDatabaseConverter::copyDocuments(const std::shared_ptr<CommitMutableState>& mutableState,
                                                          const std::string& label) {
    _stepper->setAction("Copying Documents...");
    uint64_t count = 0;
    for (const auto& attachment : _source->definitions()->attachments()) {
        const auto keys = _source->keys(attachment);
        for (const auto& element : keys->elements()) {
            // Stepped before the nil test, because countDocuments counted this key as well;
            // stepping after it would leave the progress short of its total.
            _stepper->step();
            const auto key = ValueKey::cast(element);
            const auto document = _source->get(attachment, key);
            if (document->isNil())
                continue;
            mutableState->set(attachment, key, document->held());
            // Counts only the documents set: 5 keys with one nil document take 5 steps and return
            // 4.
            ++count;
        }
    }
    // Must stay after the loops, since a call inside them would split the source over several
    // commits. It also runs when no document was set.
    _target->commitMutations(label, mutableState);
    return count;
}

} // namespace Korvid
