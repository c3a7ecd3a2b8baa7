#pragma once

#include "Korvid_StreamReading.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Korvid {

class Definitions;
class ValueOpcode;

// Reads an opcode list written by ValueOpcodeWriter; the definitions type
// the paths, types and values of the payloads. Any failure ends the whole
// read: there is no partial list. Bytes after the last opcode are left
// unread.
class ValueOpcodeReader {
public:
    // The fewest bytes an opcode takes in any codec: its type byte and the
    // three ids of its key. A count from outside reserves no more room than
    // the stream's remaining bytes could fill.
    static constexpr uint64_t minimumOpcodeSize = 1 + 3 * 16;

    static std::vector<std::shared_ptr<ValueOpcode>> readOpcodes(const std::shared_ptr<StreamReading>& stream,
                                                                 const std::shared_ptr<Definitions>& definitions);
    // The same read, each opcode handed to `visit` as it is read and then
    // let go: a check of a list of many opcodes holds one at a time.
    static void visitOpcodes(const std::shared_ptr<StreamReading>& stream, const std::shared_ptr<Definitions>& definitions,
                             const std::function<void(const std::shared_ptr<ValueOpcode>&)>& visit);

private:
    // One opcode: its type byte, then the payload of that kind.
    static std::shared_ptr<ValueOpcode> readOpcode(const std::shared_ptr<StreamReading>& stream,
                                                   const std::shared_ptr<Definitions>& definitions);
};

} // namespace Korvid
