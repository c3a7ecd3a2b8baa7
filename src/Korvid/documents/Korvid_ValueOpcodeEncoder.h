#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>
#include <vector>

namespace Korvid {

class ValueOpcode;

// A blob holding exactly one opcode list, in the caller's codec.
class ValueOpcodeEncoder {
public:
    static Blob encode(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes,
                       const std::shared_ptr<StreamCodecInstancing>& codec);
};

} // namespace Korvid
