#pragma once

#include "Korvid_Blob.h"
#include "Korvid_StreamCodecInstancing.h"

#include <functional>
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
    // The same list, each opcode handed to `visit` as it is read and then let
    // go: a check of a commit of many documents holds one at a time.
    static void visit(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                      const std::shared_ptr<Definitions>& definitions,
                      const std::function<void(const std::shared_ptr<ValueOpcode>&)>& visit);
};

} // namespace Korvid
