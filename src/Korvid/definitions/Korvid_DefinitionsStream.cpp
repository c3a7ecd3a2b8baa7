// Definitions to and from a blob in a caller's codec, through DefinitionsWriter and DefinitionsReader.
#include "Korvid_Definitions.h"

#include "Korvid_DefinitionsReader.h"
#include "Korvid_DefinitionsWriter.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamDecoding.h"
#include "Korvid_StreamEncoding.h"

namespace Korvid {

Blob Definitions::encode(const std::shared_ptr<Definitions>& definitions,
                         const std::shared_ptr<StreamCodecInstancing>& codec) {
    const auto encoder = codec->createEncoder();
    DefinitionsWriter::write(definitions, *encoder);
    return encoder->endEncoding();
}

std::shared_ptr<Definitions> Definitions::decode(const Blob& blob, const std::shared_ptr<StreamCodecInstancing>& codec) {
    return DefinitionsReader::read(*codec->createDecoder(blob));
}

} // namespace Korvid
