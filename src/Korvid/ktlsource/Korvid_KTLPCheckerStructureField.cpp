/*
 * Hands each structure and its own field list to checkStructureFields, which derived checkers
 * supply.
 */
#include "Korvid_KTLPCheckerStructureField.h"

namespace Korvid::KTLP {

void CheckerStructureField::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& structure : definitions().structures)
        checkStructureFields(structure, structure->fields, report);
}

} // namespace Korvid::KTLP
