// Reads the opcode list at the start of a blob, in the caller's codec.
#include "Korvid_ValueOpcodeDecoder.h"

#include "Korvid_StreamDecoding.h"
#include "Korvid_ValueOpcodeReader.h"

namespace Korvid {

// Each call makes its own decoder over the blob, so reading starts at the front however often the
// same blob is decoded. The codec has to match the one the blob was encoded with.
std::vector<std::shared_ptr<ValueOpcode>>
ValueOpcodeDecoder::decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                           const std::shared_ptr<Definitions>& definitions) {
    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);
    return ValueOpcodeReader::readOpcodes(decoder, definitions);
}

// Unlike decode, no vector is built here; an opcode lives on after its call only if `visit` keeps
// the pointer.
void ValueOpcodeDecoder::visit(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                               const std::shared_ptr<Definitions>& definitions,
                               const std::function<void(const std::shared_ptr<ValueOpcode>&)>& visit) {
    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);
    ValueOpcodeReader::visitOpcodes(decoder, definitions, visit);
}

} // namespace Korvid
