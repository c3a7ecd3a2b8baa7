#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>

namespace Korvid::KTLP {

// Structures that contain each other, through any container.
class CheckerTypeStructureRecursive final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
};

} // namespace Korvid::KTLP
