#include "Korvid_KTLPCheckerTypeVariantDuplicated.h"

#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLPSeenNames.h"

namespace Korvid::KTLP {

void CheckerTypeVariantDuplicated::checkType(const std::shared_ptr<Node>& root, const std::shared_ptr<Node>& type,
                                             const std::shared_ptr<KTLParseReport>& report) {
    if (!type)
        return;
    if (auto variant = std::dynamic_pointer_cast<NodeTypeVariant>(type)) {
        HashSeen seen(builder);
        for (const auto& member : variant->types) {
            std::string text = member->representation();
            if (!seen.visit(text, member->token()))
                seen.report(report, root->token(),
                            "The type " + text + " is duplicated in " + root->representation());
        }
    }
    for (const auto* member : typeMembers(*type))
        checkType(root, *member, report);
}

} // namespace Korvid::KTLP
