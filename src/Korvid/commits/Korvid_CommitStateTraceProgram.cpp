/*
 * Pairs one replayed program's commit header with its opcode trace, moving both pointers from
 * make() into const members; a null header is stored as it is, so readers of header() check for
 * it.
 */
#include "Korvid_CommitStateTraceProgram.h"

namespace Korvid {

CommitStateTraceProgram::CommitStateTraceProgram(Private, std::shared_ptr<CommitHeader>&& header,
                                                 std::shared_ptr<ValueProcessorTrace>&& trace)
    : _header(std::move(header)), _trace(std::move(trace)) {}

std::shared_ptr<CommitStateTraceProgram> CommitStateTraceProgram::make(std::shared_ptr<CommitHeader> header,
                                                                       std::shared_ptr<ValueProcessorTrace> trace) {
    return std::make_shared<CommitStateTraceProgram>(Private(), std::move(header), std::move(trace));
}

} // namespace Korvid
