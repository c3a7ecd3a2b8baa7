// Reads a type back from a Blob of the chosen codec.
#include "Korvid_TypeDecoder.h"

#include "Korvid_TypeReader.h"

namespace Korvid {

std::shared_ptr<Type> TypeDecoder::decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                                          const std::shared_ptr<Definitions>& definitions) {
    // The decoder reads `blob` in place and lives only for this call.
    const std::shared_ptr<StreamReading> decoder = codec->createDecoder(blob);
    return TypeReader::read(*decoder, definitions);
}

} // namespace Korvid
