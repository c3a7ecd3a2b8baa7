// Encodes a type in its stream layout as a Blob of the chosen codec.
#include "Korvid_TypeEncoder.h"

#include "Korvid_TypeWriter.h"

namespace Korvid {

Blob TypeEncoder::encode(const std::shared_ptr<Type>& type, const std::shared_ptr<StreamCodecInstancing>& codec) {
    const auto encoder = codec->createEncoder();
    TypeWriter::write(type, *encoder);
    return encoder->endEncoding();
}

} // namespace Korvid
