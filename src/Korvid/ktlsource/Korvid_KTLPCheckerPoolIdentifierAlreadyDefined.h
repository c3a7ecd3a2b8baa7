/*
 * Declares the check on pools in two forms: check runs over the definitions the checker holds, and
 * the static functions run over pools handed in.
 */
#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>
#include <vector>

namespace Korvid::KTLP {

class CheckerPoolIdentifierAlreadyDefined final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    // Needs no checker object: the caller brings the pools, the builder and the report.
    static void checkFunctionPools(const std::vector<std::shared_ptr<NodeFunctionPool>>& pools,
                                   const std::shared_ptr<KTLBuilder>& builder,
                                   const std::shared_ptr<KTLParseReport>& report);
    static void checkAttachmentFunctionPools(const std::vector<std::shared_ptr<NodeAttachmentFunctionPool>>& pools,
                                             const std::shared_ptr<KTLBuilder>& builder,
                                             const std::shared_ptr<KTLParseReport>& report);
};

} // namespace Korvid::KTLP
