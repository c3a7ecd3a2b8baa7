#include "Korvid_CommitEvalAction.h"

namespace Korvid {

CommitEvalAction::CommitEvalAction(Private, bool enabled, std::shared_ptr<CommitHeader>&& header,
                                   std::shared_ptr<ValueProgram>&& program)
    : _enabled(enabled), _header(std::move(header)), _program(std::move(program)) {}

std::shared_ptr<CommitEvalAction> CommitEvalAction::make(bool enabled, std::shared_ptr<CommitHeader> header,
                                                         std::shared_ptr<ValueProgram> program) {
    return std::make_shared<CommitEvalAction>(Private(), enabled, std::move(header), std::move(program));
}

} // namespace Korvid
