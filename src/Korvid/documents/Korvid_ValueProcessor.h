#pragma once

#include <memory>
#include <vector>

namespace Korvid {

class Value;
class ValueMap;
class ValueOpcode;
class ValueSet;
class ValueXArray;

// Replays the opcodes of one program on one document, in place. A null
// document does not exist yet: only a Document_Set gives it a value. Of a
// disabled program only the xarray insertions act, placing their positions
// disabled. Nothing is rolled back after a failure.
class ValueProcessor {
public:
    // With `ignoreErrors` every failure is dropped and the next opcode
    // applied; without, the first failure propagates unchanged.
    static void execute(bool ignoreErrors, bool enabled, const std::vector<std::shared_ptr<ValueOpcode>>& opcodes,
                        std::shared_ptr<Value>& document);

    // The value found at an opcode's path as the container it must be.
    static std::shared_ptr<ValueSet> checkSet(const std::shared_ptr<Value>& value);
    static std::shared_ptr<ValueMap> checkMap(const std::shared_ptr<Value>& value);
    static std::shared_ptr<ValueXArray> checkXArray(const std::shared_ptr<Value>& value);
};

} // namespace Korvid
