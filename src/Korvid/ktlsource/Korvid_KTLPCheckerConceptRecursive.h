#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>

namespace Korvid::KTLP {

// A concept whose is-a chain runs into a circle.
class CheckerConceptRecursive final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
};

} // namespace Korvid::KTLP
