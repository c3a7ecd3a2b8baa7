#pragma once

#include <memory>
#include <string>

namespace Korvid {

class Value;
class ValueMap;
class ValueOpcode;
class ValueSet;
class ValueXArray;

// What applying one opcode does to one document, shared by ValueProcessor
// and ValueProcessorTraced, which differ only in how they handle failures
// and in the component their errors name.
class ValueProcessorRules {
public:
    // Applies one opcode of an enabled program. False when the opcode did
    // nothing on purpose (no document to act on, an update at a disabled
    // xarray position, an unknown kind); true when it was applied.
    static bool applyEnabled(const std::string& component, const std::shared_ptr<ValueOpcode>& opcode,
                             std::shared_ptr<Value>& document);
    // Applies one opcode of a disabled program: only an XArray_Insert on an
    // existing document acts, placing its position disabled at once. False
    // for everything else.
    static bool applyDisabled(const std::string& component, const std::shared_ptr<ValueOpcode>& opcode,
                              const std::shared_ptr<Value>& document);

    static std::shared_ptr<ValueSet> checkSet(const std::string& component, const std::shared_ptr<Value>& value);
    static std::shared_ptr<ValueMap> checkMap(const std::string& component, const std::shared_ptr<Value>& value);
    static std::shared_ptr<ValueXArray> checkXArray(const std::string& component, const std::shared_ptr<Value>& value);
};

} // namespace Korvid
