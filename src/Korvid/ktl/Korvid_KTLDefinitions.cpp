// Makes KTL definitions, and encodes them to and from a blob in a caller's codec.
#include "Korvid_KTLDefinitions.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitionsReader.h"
#include "Korvid_KTLDefinitionsWriter.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_StreamCodecInstancing.h"

namespace Korvid {

// The public constructor takes a `Private` that outside code cannot name, so `make_shared` can
// call it while callers have to come through here.
std::shared_ptr<KTLDefinitions> KTLDefinitions::make() { return std::make_shared<KTLDefinitions>(Private()); }

Blob KTLDefinitions::encode(const std::shared_ptr<KTLDefinitions>& definitions,
                            const std::shared_ptr<StreamCodecInstancing>& codec) {
    // A new encoder for each call, so nothing from another encoding can end up in this blob.
    const std::shared_ptr<StreamEncoding> encoder = codec->createEncoder();
    KTLDefinitionsWriter::write(definitions, *encoder);
    return encoder->endEncoding();
}

std::shared_ptr<KTLDefinitions> KTLDefinitions::decode(const Blob& blob,
                                                       const std::shared_ptr<StreamCodecInstancing>& codec) {
    // The decoder is a temporary that lives to the end of this full expression, which covers the
    // whole read; the reader only borrows it.
    return KTLDefinitionsReader::read(*codec->createDecoder(blob));
}

} // namespace Korvid
