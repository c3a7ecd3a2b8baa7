// Encodes one opcode list as a blob, in the caller's codec.
#include "Korvid_ValueOpcodeEncoder.h"

#include "Korvid_StreamEncoding.h"
#include "Korvid_ValueOpcodeWriter.h"

namespace Korvid {

Blob ValueOpcodeEncoder::encode(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes,
                                const std::shared_ptr<StreamCodecInstancing>& codec) {
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    ValueOpcodeWriter::writeOpcodes(opcodes, encoder);
    return encoder->endEncoding();
}

} // namespace Korvid
