/*
 * Pairs a commit with its enabled flag; both make overloads end in the one taking a commit, so
 * header and program are read from that single object.
 */
#include "Korvid_CommitEvalAction.h"

namespace Korvid {

// Public for std::make_shared, yet outside code cannot name the private tag.
CommitEvalAction::CommitEvalAction(Private, bool enabled, std::shared_ptr<Commit>&& commit)
    : _enabled(enabled), _commit(std::move(commit)) {}

std::shared_ptr<CommitEvalAction> CommitEvalAction::make(bool enabled, std::shared_ptr<CommitHeader> header,
                                                         std::shared_ptr<ValueProgram> program) {
    return make(enabled, Commit::make(std::move(header), std::move(program)));
}

std::shared_ptr<CommitEvalAction> CommitEvalAction::make(bool enabled, std::shared_ptr<Commit> commit) {
    return std::make_shared<CommitEvalAction>(Private(), enabled, std::move(commit));
}

} // namespace Korvid
