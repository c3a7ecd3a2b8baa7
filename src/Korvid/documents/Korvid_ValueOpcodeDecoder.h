#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>
#include <vector>

namespace Korvid {

class Definitions;
class ValueOpcode;

// The opcode list at the start of a blob, read with the caller's codec;
// bytes after the list are ignored.
class ValueOpcodeDecoder {
public:
    static std::vector<std::shared_ptr<ValueOpcode>> decode(const Blob& blob,
                                                            const std::shared_ptr<StreamCodecInstancing>& codec,
                                                            const std::shared_ptr<Definitions>& definitions);
};

} // namespace Korvid
