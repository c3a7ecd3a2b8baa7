// Encodes one opcode list as a blob, in the caller's codec.
#include "Korvid_ValueOpcodeEncoder.h"

#include "Korvid_StreamEncoding.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeWriter.h"

#include <algorithm>

namespace Korvid {

namespace {
// The opcodes of a list measured before it is encoded, and of each run.
constexpr std::size_t kMeasuredRun = 4096;
} // namespace

Blob ValueOpcodeEncoder::encode(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes,
                                const std::shared_ptr<StreamCodecInstancing>& codec) {
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    // A long list is measured first, a run of opcodes at a time, so that
    // its bytes are taken in one allocation: growing into them would hold
    // up to three times their size at once, and twice once done.
    if (opcodes.size() >= kMeasuredRun) {
        uint64_t size = 0;
        for (std::size_t at = 0; at < opcodes.size(); at += kMeasuredRun) {
            const std::shared_ptr<StreamEncoding> run = codec->createEncoder();
            for (std::size_t i = at; i < std::min(opcodes.size(), at + kMeasuredRun); ++i) {
                run->writeUInt8(static_cast<uint8_t>(static_cast<int32_t>(opcodes[i]->type()) & 0xff));
                opcodes[i]->write(run);
            }
            size += run->endEncoding().size();
        }
        // The count, and whatever a codec frames a stream with.
        encoder->reserve(size + size / 256 + 64);
    }
    ValueOpcodeWriter::writeOpcodes(opcodes, encoder);
    return encoder->endEncoding();
}

} // namespace Korvid
