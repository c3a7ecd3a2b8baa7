// Encodes a value in its stream layout as a Blob of the chosen codec.
#include "Korvid_ValueEncoder.h"

#include "Korvid_ValueWriter.h"

namespace Korvid {

Blob ValueEncoder::encode(const std::shared_ptr<Value>& value, const std::shared_ptr<StreamCodecInstancing>& codec) {
    const std::shared_ptr<StreamWriting> encoder = codec->createEncoder();
    ValueWriter::write(value, *encoder);
    return std::static_pointer_cast<StreamEncoding>(encoder)->endEncoding();
}

} // namespace Korvid
