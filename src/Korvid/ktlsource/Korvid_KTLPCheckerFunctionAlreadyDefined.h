/*
 * Declares the check for functions defined twice in a pool. check covers all the pools of the
 * definitions, while the static methods each take one pool with the builder and report to use, so
 * a single pool can be examined without an inspector.
 */
#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>
#include <vector>

namespace Korvid::KTLP {

// Function pools, then attachment function pools: one scope per pool.
class CheckerFunctionAlreadyDefined final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    static void checkFunctionPool(const std::shared_ptr<NodeFunctionPool>& pool,
                                  const std::shared_ptr<KTLBuilder>& builder,
                                  const std::shared_ptr<KTLParseReport>& report);
    static void checkAttachmentFunctionPool(const std::shared_ptr<NodeAttachmentFunctionPool>& pool,
                                            const std::shared_ptr<KTLBuilder>& builder,
                                            const std::shared_ptr<KTLParseReport>& report);
};

} // namespace Korvid::KTLP
