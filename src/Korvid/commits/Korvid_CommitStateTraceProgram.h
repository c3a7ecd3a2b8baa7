#pragma once

#include "Korvid_CommitHeader.h"

#include <memory>

namespace Korvid {

class ValueProcessorTrace;

// One program a traced read replayed: the commit it came from (null for a
// mutable state's pending mutations) and what its opcodes did. Immutable.
class CommitStateTraceProgram {
    struct Private {
        explicit Private() = default;
    };

public:
    CommitStateTraceProgram(Private, std::shared_ptr<CommitHeader>&& header,
                            std::shared_ptr<ValueProcessorTrace>&& trace);

    static std::shared_ptr<CommitStateTraceProgram> make(std::shared_ptr<CommitHeader> header,
                                                         std::shared_ptr<ValueProcessorTrace> trace);

    const std::shared_ptr<CommitHeader>& header() const { return _header; }
    const std::shared_ptr<ValueProcessorTrace>& trace() const { return _trace; }

private:
    const std::shared_ptr<CommitHeader> _header;
    const std::shared_ptr<ValueProcessorTrace> _trace;
};

} // namespace Korvid
