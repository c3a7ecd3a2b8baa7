/*
 * Reports fields whose name is reserved for fields. The test is isReservedForField, not the
 * isReserved that CheckerIdentifierReserved applies to declared names, so a change to one list of
 * words must be weighed against both checks.
 */
#include "Korvid_KTLPCheckerStructureFieldReserved.h"

#include "Korvid_KTLPReporting.h"
#include "Korvid_ReservedWords.h"

namespace Korvid::KTLP {

void CheckerStructureFieldReserved::checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                                         const std::vector<std::shared_ptr<StructureField>>& fields,
                                                         const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& field : fields)
        if (ReservedWords::isReservedForField(field->name()))
            reportAt(report, builder, field->nameToken,
                     usesReservedIdentifier("The field " + field->name() + " of struct " + structure->representation()));
}

} // namespace Korvid::KTLP
