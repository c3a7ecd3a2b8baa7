#pragma once

#include "Korvid_KTLPChecker.h"

#include <memory>
#include <vector>

namespace Korvid::KTLP {

// Visits every structure once with its fields, an empty list included.
class CheckerStructureField : public Checker {
public:
    using Checker::Checker;
    void check(const std::shared_ptr<KTLParseReport>& report) override;
    virtual void checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                      const std::vector<std::shared_ptr<StructureField>>& fields,
                                      const std::shared_ptr<KTLParseReport>& report) = 0;
};

} // namespace Korvid::KTLP
