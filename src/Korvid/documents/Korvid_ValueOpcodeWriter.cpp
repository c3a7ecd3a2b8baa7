// Writes an opcode list to a stream: the count, then per opcode its type byte and its payload.
#include "Korvid_ValueOpcodeWriter.h"

#include "Korvid_ValueOpcode.h"

namespace Korvid {

void ValueOpcodeWriter::writeOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes,
                                     const std::shared_ptr<StreamWriting>& stream) {
    stream->writeUInt64(opcodes.size());
    for (const auto& opcode : opcodes) {
        stream->writeUInt8(static_cast<uint8_t>(static_cast<int32_t>(opcode->type()) & 0xff));
        opcode->write(stream);
    }
}

} // namespace Korvid
