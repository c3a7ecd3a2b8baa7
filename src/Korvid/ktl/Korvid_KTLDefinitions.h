#pragma once

#include "Korvid_Blob.h"

#include <memory>
#include <vector>

namespace Korvid {

class KTLAttachment;
class KTLAttachmentFunctionPool;
class KTLClub;
class KTLConcept;
class KTLEnumeration;
class KTLFunctionPool;
class KTLStructure;
class StreamCodecInstancing;

// The declared model of KTL, whole: seven lists of shared declarations, in a
// fixed order that the stream layout and every walk over the model follow.
// Plain: it indexes, checks and sorts nothing; lists keep their order, and
// no entry is null.
class KTLDefinitions {
    struct Private {
        explicit Private() = default;
    };

public:
    explicit KTLDefinitions(Private) {}

    // Seven empty lists.
    static std::shared_ptr<KTLDefinitions> make();

    // The layout of KTLDefinitionsWriter through a new encoder of `codec`;
    // runtime ids are written as held. A failure drops the encoder unended.
    static Blob encode(const std::shared_ptr<KTLDefinitions>& definitions,
                       const std::shared_ptr<StreamCodecInstancing>& codec);
    // Read from the blob with `codec`; bytes after the last list are ignored.
    static std::shared_ptr<KTLDefinitions> decode(const Blob& blob,
                                                  const std::shared_ptr<StreamCodecInstancing>& codec);

    std::vector<std::shared_ptr<KTLConcept>> concepts;
    std::vector<std::shared_ptr<KTLClub>> clubs;
    std::vector<std::shared_ptr<KTLEnumeration>> enumerations;
    std::vector<std::shared_ptr<KTLStructure>> structures;
    std::vector<std::shared_ptr<KTLAttachment>> attachments;
    std::vector<std::shared_ptr<KTLFunctionPool>> functionPools;
    std::vector<std::shared_ptr<KTLAttachmentFunctionPool>> attachmentFunctionPools;
};

} // namespace Korvid
