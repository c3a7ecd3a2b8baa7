/*
 * Declares the check for repeated parameter names. check covers the functions of all pools, while
 * the static methods each take one function with the builder and report to use, so a single
 * function can be examined without an inspector.
 */
#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>
#include <vector>

namespace Korvid::KTLP {

// Function pools, then attachment function pools: one scope per function.
class CheckerFunctionParameterAlreadyDefined final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    static void checkFunction(const std::shared_ptr<NodeFunction>& function,
                              const std::shared_ptr<KTLBuilder>& builder,
                              const std::shared_ptr<KTLParseReport>& report);
    static void checkAttachmentFunction(const std::shared_ptr<NodeAttachmentFunction>& function,
                                        const std::shared_ptr<KTLBuilder>& builder,
                                        const std::shared_ptr<KTLParseReport>& report);
};

} // namespace Korvid::KTLP
