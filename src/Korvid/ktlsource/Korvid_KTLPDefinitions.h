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

    // Every function of the function pools, then of the attachment function
    // pools, in order; `visit` takes either kind.
    template <class Visit>
    void forEachFunction(const Visit& visit) const {
        for (const auto& pool : functionPools)
            for (const auto& function : pool->functions)
                visit(function);
        for (const auto& pool : attachmentFunctionPools)
            for (const auto& function : pool->functions)
                visit(function);
    }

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
