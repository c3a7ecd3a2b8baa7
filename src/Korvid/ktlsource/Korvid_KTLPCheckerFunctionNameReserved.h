#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>

namespace Korvid::KTLP {

// A function named by a reserved word.
class CheckerFunctionNameReserved final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
};

} // namespace Korvid::KTLP
