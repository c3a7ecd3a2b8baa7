/*
 * Declares a check that judges only the size of the field list handed to it; the walk over the
 * structures is inherited from CheckerStructureField.
 */
#pragma once

#include "Korvid_KTLPCheckerStructureField.h"

#include <memory>
#include <vector>

namespace Korvid::KTLP {

// A structure without fields.
class CheckerStructureFieldEmpty final : public CheckerStructureField {
public:
    using CheckerStructureField::CheckerStructureField;
    void checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                              const std::vector<std::shared_ptr<StructureField>>& fields,
                              const std::shared_ptr<KTLParseReport>& report) override;
};

} // namespace Korvid::KTLP
