// Reads a value of a given type back from a Blob of the chosen codec.
#include "Korvid_ValueDecoder.h"

#include "Korvid_ValueReader.h"

namespace Korvid {

std::shared_ptr<Value> ValueDecoder::decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                                            const std::shared_ptr<Type>& type,
                                            const std::shared_ptr<Definitions>& definitions, bool packSized) {
    // Reads `blob` in place, for this call only.
    const std::shared_ptr<StreamReading> decoder = codec->createDecoder(blob);
    return ValueReader::read(type, *decoder, definitions, packSized);
}

} // namespace Korvid
