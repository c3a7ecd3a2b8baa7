// Reads the path at the start of a blob, in the caller's codec.
#include "Korvid_PathDecoder.h"

#include "Korvid_PathReader.h"
#include "Korvid_StreamDecoding.h"

namespace Korvid {

std::shared_ptr<Path> PathDecoder::decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec,
                                          const std::shared_ptr<Definitions>& definitions) {
    const std::shared_ptr<StreamDecoding> decoder = codec->createDecoder(blob);
    return PathReader::read(*decoder, definitions);
}

} // namespace Korvid
