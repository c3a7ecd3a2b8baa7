/*
 * Replays opcodes as ValueProcessor does, but records the outcome of each in a trace. The enabled
 * flag comes from the trace, and a standard exception becomes an entry with its text, after which
 * the replay goes on.
 */
#include "Korvid_ValueProcessorTraced.h"

#include "Korvid_Value.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueProcessorRules.h"
#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueXArray.h"

#include <exception>
#include <string>

namespace Korvid {

namespace {

const std::string kValueProcessorTracedComponent = "Korvid.ValueProcessorTraced";

} // namespace

void ValueProcessorTraced::execute(const std::shared_ptr<ValueProcessorTrace>& trace,
                                   const std::vector<std::shared_ptr<ValueOpcode>>& opcodes,
                                   std::shared_ptr<Value>& document) {
    const bool enabled = trace->enabled();
    for (const auto& opcode : opcodes) {
        // Opcodes a disabled program would ignore are skipped before the rules are called, by the
        // same test applyDisabled makes, and leave no entry.
        if (!enabled && (opcode->type() != ValueOpcodeType::XArray_Insert || !document))
            continue;
        try {
            const bool applied = enabled ? ValueProcessorRules::applyEnabled(kValueProcessorTracedComponent, opcode, document)
                                         : ValueProcessorRules::applyDisabled(kValueProcessorTracedComponent, opcode, document);
            // The trace can be shorter than the list. With a null document, an enabled Map_Union
            // followed by a Document_Set gives one entry: the first returns false, the second
            // true.
            if (applied)
                trace->add(opcode);
        } catch (const std::exception& e) {
            // Changes the opcode made before throwing stay in the document. Only exceptions
            // derived from std::exception are recorded; others propagate.
            trace->add(opcode, e.what());
        }
    }
}

// Same check as in ValueProcessor, but a mismatch names the traced component.
std::shared_ptr<ValueSet> ValueProcessorTraced::checkSet(const std::shared_ptr<Value>& value) {
    return ValueProcessorRules::checkSet(kValueProcessorTracedComponent, value);
}

std::shared_ptr<ValueMap> ValueProcessorTraced::checkMap(const std::shared_ptr<Value>& value) {
    return ValueProcessorRules::checkMap(kValueProcessorTracedComponent, value);
}

std::shared_ptr<ValueXArray> ValueProcessorTraced::checkXArray(const std::shared_ptr<Value>& value) {
    return ValueProcessorRules::checkXArray(kValueProcessorTracedComponent, value);
}

} // namespace Korvid
