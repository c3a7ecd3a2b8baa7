/*
 * Reports enumeration cases that repeat a name within their enumeration. check walks the
 * enumerations and hands each to the static checkEnumeration, which does the work.
 */
#include "Korvid_KTLPCheckerEnumerationCaseAlreadyDefined.h"

#include "Korvid_KTLPSeenNames.h"

namespace Korvid::KTLP {

void CheckerEnumerationCaseAlreadyDefined::checkEnumeration(const std::shared_ptr<NodeEnumeration>& enumeration,
                                                            const std::shared_ptr<KTLBuilder>& builder,
                                                            const std::shared_ptr<KTLParseReport>& report) {
    // Made anew for each enumeration, so two of them may use the same case name. With cases a, b,
    // a only the third is reported, at its own identifier.
    HashSeen seen(builder);
    for (const auto& enumerationCase : enumeration->cases)
        if (!seen.visit(enumerationCase->name(), enumerationCase->identifier))
            seen.report(report, enumerationCase->identifier,
                        "The case " + enumerationCase->name() + " for enum " + enumeration->representation() +
                            " is already defined");
}

void CheckerEnumerationCaseAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& enumeration : definitions().enumerations)
        checkEnumeration(enumeration, builder, report);
}

} // namespace Korvid::KTLP
