// Encodes one path as a blob, in the caller's codec.
#include "Korvid_PathEncoder.h"

#include "Korvid_PathWriter.h"
#include "Korvid_StreamEncoding.h"

namespace Korvid {

Blob PathEncoder::encode(const std::shared_ptr<Path>& path, const std::shared_ptr<StreamCodecInstancing>& codec) {
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    PathWriter::write(path, *encoder);
    return encoder->endEncoding();
}

} // namespace Korvid
