/*
 * Reports a structure whose field list is empty, at the structure's name. This relies on
 * CheckerStructureField calling the method for structures without fields too.
 */
#include "Korvid_KTLPCheckerStructureFieldEmpty.h"

#include "Korvid_KTLPReporting.h"

namespace Korvid::KTLP {

void CheckerStructureFieldEmpty::checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                                      const std::vector<std::shared_ptr<StructureField>>& fields,
                                                      const std::shared_ptr<KTLParseReport>& report) {
    if (fields.empty())
        reportAt(report, builder, structure->nameToken, "The struct " + structure->representation() + " is empty.");
}

} // namespace Korvid::KTLP
