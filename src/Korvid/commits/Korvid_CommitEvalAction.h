#pragma once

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
    CommitEvalAction(Private, bool enabled, std::shared_ptr<CommitHeader>&& header,
                     std::shared_ptr<ValueProgram>&& program);

    static std::shared_ptr<CommitEvalAction> make(bool enabled, std::shared_ptr<CommitHeader> header,
                                                  std::shared_ptr<ValueProgram> program);

    // False when a Disable commit, or a disabled Merge commit above it, has
    // switched the commit off.
    bool enabled() const { return _enabled; }
    const std::shared_ptr<CommitHeader>& header() const { return _header; }
    const std::shared_ptr<ValueProgram>& program() const { return _program; }

private:
    const bool _enabled;
    const std::shared_ptr<CommitHeader> _header;
    const std::shared_ptr<ValueProgram> _program;
};

} // namespace Korvid
