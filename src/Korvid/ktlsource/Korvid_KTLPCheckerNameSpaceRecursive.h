#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>

namespace Korvid::KTLP {

// Namespaces that depend on each other in a circle.
class CheckerNameSpaceRecursive final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
};

} // namespace Korvid::KTLP
