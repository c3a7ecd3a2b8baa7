/*
 * Declares the check for repeated case names; its static method takes a single enumeration and
 * needs neither a checker nor an inspector.
 */
#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>
#include <vector>

namespace Korvid::KTLP {

class CheckerEnumerationCaseAlreadyDefined final : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    static void checkEnumeration(const std::shared_ptr<NodeEnumeration>& enumeration,
                                 const std::shared_ptr<KTLBuilder>& builder,
                                 const std::shared_ptr<KTLParseReport>& report);
};

} // namespace Korvid::KTLP
