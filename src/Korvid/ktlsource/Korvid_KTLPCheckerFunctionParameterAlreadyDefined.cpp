/*
 * Looks for parameter names repeated within a function. Both kinds of function end in
 * checkParameters, called once per function, so functions of one pool can share parameter names.
 */
#include "Korvid_KTLPCheckerFunctionParameterAlreadyDefined.h"

#include "Korvid_KTLPSeenNames.h"

namespace Korvid::KTLP {

void CheckerFunctionParameterAlreadyDefined::checkFunction(const std::shared_ptr<NodeFunction>& function,
                                                           const std::shared_ptr<KTLBuilder>& builder,
                                                           const std::shared_ptr<KTLParseReport>& report) {
    checkParameters(*function, builder, report);
}

void CheckerFunctionParameterAlreadyDefined::checkAttachmentFunction(
    const std::shared_ptr<NodeAttachmentFunction>& function, const std::shared_ptr<KTLBuilder>& builder,
    const std::shared_ptr<KTLParseReport>& report) {
    checkParameters(*function, builder, report);
}

// The pools are only walked to reach their functions; repeated function names are the concern of
// CheckerFunctionAlreadyDefined, which runs in the same stage and does not stop this check.
void CheckerFunctionParameterAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& pool : definitions().functionPools)
        for (const auto& function : pool->functions)
            checkFunction(function, builder, report);
    for (const auto& pool : definitions().attachmentFunctionPools)
        for (const auto& function : pool->functions)
            checkAttachmentFunction(function, builder, report);
}

} // namespace Korvid::KTLP
