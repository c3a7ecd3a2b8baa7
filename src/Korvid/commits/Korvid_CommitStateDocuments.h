#pragma once

#include "Korvid_BlobId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace Korvid {

class Attachment;
class CommitDatabase;
class CommitId;
class CommitState;
class Definitions;
class Stepper;
class StepperDelegate;
class ValueKey;
class ValueOptional;

// The walk over a state's documents that materialising a commit makes (into
// a commit database or a flat one): the given attachments in their order,
// each one's keys in the set's order, every key a deep copy of the set's.
class CommitStateDocuments {
public:
    using Attachments = std::vector<std::shared_ptr<Attachment>>;
    // Every key, also one whose document turns out nil.
    using Visit =
        std::function<void(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                           const std::shared_ptr<ValueOptional>& document)>;

    // What a run needs before it writes: the state, the attachments of the
    // source's definitions, the blobs to copy, and a stepper with one step
    // per blob and per key.
    struct Plan {
        std::shared_ptr<CommitState> state;
        Attachments attachments;
        std::set<BlobId> blobIds;
        std::shared_ptr<Stepper> stepper;
    };

    CommitStateDocuments() = delete;

    // Builds the state at the commit (the invalid id gives the empty one),
    // then hands the source's definitions to `extendTarget`, then walks.
    static Plan plan(const std::shared_ptr<CommitDatabase>& source, const CommitId& commitId,
                     const std::function<void(const std::shared_ptr<Definitions>&)>& extendTarget,
                     const std::shared_ptr<StepperDelegate>& delegate);

    static void forEach(const CommitState& state, const Attachments& attachments, const Visit& visit);
    // The blobs the documents refer to, without the invalid id.
    static std::set<BlobId> blobIds(const CommitState& state, const Attachments& attachments);
    // The keys of every attachment.
    static uint64_t count(const CommitState& state, const Attachments& attachments);
};

} // namespace Korvid
