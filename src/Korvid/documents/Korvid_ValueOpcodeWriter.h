#pragma once

#include "Korvid_StreamWriting.h"

#include <memory>
#include <vector>

namespace Korvid {

class ValueOpcode;

// Writes an opcode list: the count, then per opcode its type byte and its
// payload, with nothing between. Commit ids hash these bytes.
class ValueOpcodeWriter {
public:
    // The opcodes must not be null.
    static void writeOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes,
                             const std::shared_ptr<StreamWriting>& stream);
};

} // namespace Korvid
