#pragma once

#include "Korvid_ValueProcessorTraceOpcode.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class ValueOpcode;

// What one traced replay of one program did: the program's enabled flag and
// an entry per opcode applied, in execution order. Filled by one
// ValueProcessorTraced::execute, then only read.
class ValueProcessorTrace {
    struct Private {
        explicit Private() = default;
    };

public:
    using Opcodes = std::vector<std::shared_ptr<ValueProcessorTraceOpcode>>;

    ValueProcessorTrace(Private, bool enabled);

    ValueProcessorTrace(const ValueProcessorTrace&) = delete;
    ValueProcessorTrace& operator=(const ValueProcessorTrace&) = delete;

    static std::shared_ptr<ValueProcessorTrace> make(bool enabled);

    bool enabled() const { return _enabled; }
    const Opcodes& opcodes() const { return _opcodes; }

    // An entry that applied cleanly.
    void add(const std::shared_ptr<ValueOpcode>& opcode);
    // An entry that raised; `exception` is the exception's what() text.
    void add(const std::shared_ptr<ValueOpcode>& opcode, const std::string& exception);

private:
    const bool _enabled;
    Opcodes _opcodes;
};

} // namespace Korvid
