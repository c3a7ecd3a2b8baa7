#pragma once

#include <memory>
#include <vector>

namespace Korvid {

class Value;
class ValueMap;
class ValueOpcode;
class ValueProcessorTrace;
class ValueSet;
class ValueXArray;

// ValueProcessor's replay that records every opcode it applied, with the
// text of what it raised, into a trace; the enabled flag is the trace's.
// Failures derived from std::exception are recorded, never raised; an
// opcode that did nothing on purpose leaves no entry.
class ValueProcessorTraced {
public:
    static void execute(const std::shared_ptr<ValueProcessorTrace>& trace,
                        const std::vector<std::shared_ptr<ValueOpcode>>& opcodes, std::shared_ptr<Value>& document);

    // The value found at an opcode's path as the container it must be.
    static std::shared_ptr<ValueSet> checkSet(const std::shared_ptr<Value>& value);
    static std::shared_ptr<ValueMap> checkMap(const std::shared_ptr<Value>& value);
    static std::shared_ptr<ValueXArray> checkXArray(const std::shared_ptr<Value>& value);
};

} // namespace Korvid
