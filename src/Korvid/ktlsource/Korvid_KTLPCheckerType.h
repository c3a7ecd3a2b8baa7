#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>

namespace Korvid::KTLP {

// Visits every type written at a place (field, attachment document, pool
// function parameters then return) as both root and type; overrides descend.
class CheckerType : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    virtual void checkType(const std::shared_ptr<Node>& root, const std::shared_ptr<Node>& type,
                           const std::shared_ptr<KTLParseReport>& report) = 0;
};

} // namespace Korvid::KTLP
