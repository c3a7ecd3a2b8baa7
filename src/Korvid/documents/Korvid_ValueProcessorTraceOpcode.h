#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Korvid {

class ValueOpcode;

// One opcode a traced replay applied, with the text of the exception it
// raised, absent when it applied cleanly. Shares the program's opcode.
class ValueProcessorTraceOpcode {
public:
    ValueProcessorTraceOpcode(std::shared_ptr<ValueOpcode> opcode, std::optional<std::string> exception);

    static std::shared_ptr<ValueProcessorTraceOpcode> make(std::shared_ptr<ValueOpcode> opcode,
                                                           std::optional<std::string> exception);

    const std::shared_ptr<ValueOpcode>& opcode() const { return _opcode; }
    const std::optional<std::string>& exception() const { return _exception; }

private:
    const std::shared_ptr<ValueOpcode> _opcode;
    const std::optional<std::string> _exception;
};

} // namespace Korvid
