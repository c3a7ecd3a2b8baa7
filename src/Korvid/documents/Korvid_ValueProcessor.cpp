/*
 * Replays a list of opcodes in order on one document, handing each to ValueProcessorRules under
 * this class's component name. The enabled flag picks the rule set for the whole list, and the
 * document pointer is passed by reference so that an opcode can replace it.
 */
#include "Korvid_ValueProcessor.h"

#include "Korvid_ValueMap.h"
#include "Korvid_ValueProcessorRules.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueXArray.h"

#include <string>

namespace Korvid {

namespace {

const std::string kValueProcessorComponent = "Korvid.ValueProcessor";

// Drops the bool the rules return: an opcode that did nothing on purpose looks the same here as
// one that was applied.
void apply(bool enabled, const std::shared_ptr<ValueOpcode>& opcode, std::shared_ptr<Value>& document) {
    if (enabled)
        ValueProcessorRules::applyEnabled(kValueProcessorComponent, opcode, document);
    else
        ValueProcessorRules::applyDisabled(kValueProcessorComponent, opcode, document);
}

} // namespace

void ValueProcessor::execute(bool ignoreErrors, bool enabled, const std::vector<std::shared_ptr<ValueOpcode>>& opcodes,
                             std::shared_ptr<Value>& document) {
    // Take three opcodes of which the second throws: with ignoreErrors the first and third take
    // effect; without it the first stays applied and the third is never reached.
    for (const auto& opcode : opcodes) {
        if (!ignoreErrors) {
            apply(enabled, opcode, document);
            continue;
        }
        // The try sits inside the loop, so a failure costs one opcode and not the rest of the
        // list.
        try {
            apply(enabled, opcode, document);
        } catch (...) {
            // A replay serves what the opcodes still can give.
        }
    }
}

std::shared_ptr<ValueSet> ValueProcessor::checkSet(const std::shared_ptr<Value>& value) {
    return ValueProcessorRules::checkSet(kValueProcessorComponent, value);
}

std::shared_ptr<ValueMap> ValueProcessor::checkMap(const std::shared_ptr<Value>& value) {
    return ValueProcessorRules::checkMap(kValueProcessorComponent, value);
}

std::shared_ptr<ValueXArray> ValueProcessor::checkXArray(const std::shared_ptr<Value>& value) {
    return ValueProcessorRules::checkXArray(kValueProcessorComponent, value);
}

} // namespace Korvid
