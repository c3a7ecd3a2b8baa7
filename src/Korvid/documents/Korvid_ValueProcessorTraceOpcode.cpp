/*
 * Pairs an opcode with the optional text of its exception, both fixed once constructed.
 */
#include "Korvid_ValueProcessorTraceOpcode.h"

#include <utility>

namespace Korvid {

ValueProcessorTraceOpcode::ValueProcessorTraceOpcode(std::shared_ptr<ValueOpcode> opcode,
                                                     std::optional<std::string> exception)
    : _opcode(std::move(opcode)), _exception(std::move(exception)) {}

// Both arguments are taken by value and moved on, so the opcode pointer is shared and the opcode
// itself is not copied.
std::shared_ptr<ValueProcessorTraceOpcode> ValueProcessorTraceOpcode::make(std::shared_ptr<ValueOpcode> opcode,
                                                                           std::optional<std::string> exception) {
    return std::make_shared<ValueProcessorTraceOpcode>(std::move(opcode), std::move(exception));
}

} // namespace Korvid
