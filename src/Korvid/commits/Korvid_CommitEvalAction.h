#pragma once

#include "Korvid_Commit.h"
#include "Korvid_CommitHeader.h"

#include <memory>

namespace Korvid {

class ValueProgram;

// One step of rebuilding a state: the program of one Mutations commit and
// whether it counts at that state. Immutable; shared between states.
class CommitEvalAction {
    struct Private {
        explicit Private() = default;
    };

public:
    CommitEvalAction(Private, bool enabled, std::shared_ptr<Commit>&& commit);

    static std::shared_ptr<CommitEvalAction> make(bool enabled, std::shared_ptr<CommitHeader> header,
                                                  std::shared_ptr<ValueProgram> program);
    // The same over a loaded commit, which the action then shares: a state
    // of a long history makes one per commit.
    static std::shared_ptr<CommitEvalAction> make(bool enabled, std::shared_ptr<Commit> commit);

    // False when a Disable commit, or a disabled Merge commit above it, has
    // switched the commit off.
    bool enabled() const { return _enabled; }
    const std::shared_ptr<CommitHeader>& header() const { return _commit->header(); }
    const std::shared_ptr<ValueProgram>& program() const { return _commit->program(); }
    // The commit shared, whose program may be kept encoded until asked for.
    const std::shared_ptr<Commit>& commit() const { return _commit; }

private:
    const bool _enabled;
    const std::shared_ptr<Commit> _commit;
};

} // namespace Korvid
