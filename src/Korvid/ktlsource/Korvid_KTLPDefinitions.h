#pragma once

#include "Korvid_KTLPNodeDeclarations.h"

#include <memory>
#include <vector>

namespace Korvid::KTLP {

// The top-level parse nodes of one parse, each list in source order across
// every namespace block and source.
class Definitions {
public:
    static std::shared_ptr<Definitions> make() { return std::make_shared<Definitions>(); }

    std::vector<std::shared_ptr<NodeNameSpace>> nameSpaces;
    std::vector<std::shared_ptr<NodeConcept>> concepts;
    std::vector<std::shared_ptr<NodeClub>> clubs;
    std::vector<std::shared_ptr<NodeMembership>> memberships;
    std::vector<std::shared_ptr<NodeEnumeration>> enumerations;
    std::vector<std::shared_ptr<NodeStructure>> structures;
    std::vector<std::shared_ptr<NodeAttachment>> attachments;
    std::vector<std::shared_ptr<NodeFunctionPool>> functionPools;
    std::vector<std::shared_ptr<NodeAttachmentFunctionPool>> attachmentFunctionPools;
};

} // namespace Korvid::KTLP
