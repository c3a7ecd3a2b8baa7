/*
 * Collects the entries of a traced replay, appending each in the order of the calls.
 */
#include "Korvid_ValueProcessorTrace.h"

namespace Korvid {

// The constructor is public for std::make_shared, but the private tag type keeps outside code to
// make.
ValueProcessorTrace::ValueProcessorTrace(Private, bool enabled) : _enabled(enabled) {}

std::shared_ptr<ValueProcessorTrace> ValueProcessorTrace::make(bool enabled) {
    return std::make_shared<ValueProcessorTrace>(Private(), enabled);
}

void ValueProcessorTrace::add(const std::shared_ptr<ValueOpcode>& opcode) {
    // std::nullopt, not an empty string, marks a clean entry.
    _opcodes.push_back(ValueProcessorTraceOpcode::make(opcode, std::nullopt));
}

void ValueProcessorTrace::add(const std::shared_ptr<ValueOpcode>& opcode, const std::string& exception) {
    _opcodes.push_back(ValueProcessorTraceOpcode::make(opcode, exception));
}

} // namespace Korvid
