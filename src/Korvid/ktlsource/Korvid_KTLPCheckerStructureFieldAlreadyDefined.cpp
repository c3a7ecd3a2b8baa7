/*
 * Reports a field whose name was already seen in the same structure, at the later field's token.
 */
#include "Korvid_KTLPCheckerStructureFieldAlreadyDefined.h"

#include "Korvid_KTLPSeenNames.h"

namespace Korvid::KTLP {

void CheckerStructureFieldAlreadyDefined::checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                                               const std::vector<std::shared_ptr<StructureField>>& fields,
                                                               const std::shared_ptr<KTLParseReport>& report) {
    // Made anew for each structure, so two structures may use the same field name without a
    // report.
    HashSeen seen(builder);
    for (const auto& field : fields)
        if (!seen.visit(field->name(), field->nameToken))
            seen.report(report, field->nameToken,
                        "The field " + field->name() + " of struct " + structure->representation() +
                            " is already defined");
}

} // namespace Korvid::KTLP
