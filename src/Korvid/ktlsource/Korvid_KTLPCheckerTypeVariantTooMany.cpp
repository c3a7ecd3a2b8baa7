#include "Korvid_KTLPCheckerTypeVariantTooMany.h"

#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLPReporting.h"

namespace Korvid::KTLP {

void CheckerTypeVariantTooMany::checkType(const std::shared_ptr<Node>& root, const std::shared_ptr<Node>& type,
                                          const std::shared_ptr<KTLParseReport>& report) {
    if (!type)
        return;
    if (auto variant = std::dynamic_pointer_cast<NodeTypeVariant>(type))
        if (variant->types.size() > entryLimit)
            reportAt(report, builder, root->token(), "variant element types are limited to 256.");
    for (const auto* member : typeMembers(*type))
        checkType(root, *member, report);
}

} // namespace Korvid::KTLP
