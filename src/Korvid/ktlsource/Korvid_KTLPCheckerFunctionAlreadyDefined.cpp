/*
 * Looks for functions defined twice in a pool. Both kinds of pool end in checkFunctions, which
 * gets the function list of one pool per call, so pools are not compared with each other.
 */
#include "Korvid_KTLPCheckerFunctionAlreadyDefined.h"

#include "Korvid_KTLPSeenNames.h"

namespace Korvid::KTLP {

void CheckerFunctionAlreadyDefined::checkFunctionPool(const std::shared_ptr<NodeFunctionPool>& pool,
                                                      const std::shared_ptr<KTLBuilder>& builder,
                                                      const std::shared_ptr<KTLParseReport>& report) {
    checkFunctions(pool->functions, builder, report);
}

void CheckerFunctionAlreadyDefined::checkAttachmentFunctionPool(
    const std::shared_ptr<NodeAttachmentFunctionPool>& pool, const std::shared_ptr<KTLBuilder>& builder,
    const std::shared_ptr<KTLParseReport>& report) {
    checkFunctions(pool->functions, builder, report);
}

// The static methods keep no state, so the order of the two loops affects only the order in which
// findings are added.
void CheckerFunctionAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& pool : definitions().functionPools)
        checkFunctionPool(pool, builder, report);
    for (const auto& pool : definitions().attachmentFunctionPools)
        checkAttachmentFunctionPool(pool, builder, report);
}

} // namespace Korvid::KTLP
