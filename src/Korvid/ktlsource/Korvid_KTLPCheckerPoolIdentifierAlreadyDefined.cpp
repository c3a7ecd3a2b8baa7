/*
 * Sends the function pools and then the attachment function pools to checkPools, each list in its
 * own call. The static functions work from their arguments alone; check only supplies them with
 * the checker's definitions and builder.
 */
#include "Korvid_KTLPCheckerPoolIdentifierAlreadyDefined.h"

#include "Korvid_KTLPSeenNames.h"

namespace Korvid::KTLP {

void CheckerPoolIdentifierAlreadyDefined::checkFunctionPools(const std::vector<std::shared_ptr<NodeFunctionPool>>& pools,
                                                             const std::shared_ptr<KTLBuilder>& builder,
                                                             const std::shared_ptr<KTLParseReport>& report) {
    // Both node types go through checkPools, so a change to the rule there applies to both.
    checkPools(pools, builder, report);
}

void CheckerPoolIdentifierAlreadyDefined::checkAttachmentFunctionPools(
    const std::vector<std::shared_ptr<NodeAttachmentFunctionPool>>& pools, const std::shared_ptr<KTLBuilder>& builder,
    const std::shared_ptr<KTLParseReport>& report) {
    checkPools(pools, builder, report);
}

void CheckerPoolIdentifierAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    checkFunctionPools(definitions().functionPools, builder, report);
    checkAttachmentFunctionPools(definitions().attachmentFunctionPools, builder, report);
}

} // namespace Korvid::KTLP
