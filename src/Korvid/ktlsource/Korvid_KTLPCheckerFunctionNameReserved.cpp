#include "Korvid_KTLPCheckerFunctionNameReserved.h"

#include "Korvid_KTLPReporting.h"
#include "Korvid_ReservedWords.h"

namespace Korvid::KTLP {

// Functions and parameters of attachment function pools are examined too:
// a function named like a keyword would be written out as KTL that no longer
// parses.
void CheckerFunctionNameReserved::check(const std::shared_ptr<KTLParseReport>& report) {
    auto visit = [&](const auto& function) {
        if (ReservedWords::isReservedForField(function->representation()))
            reportAt(report, builder, function->nameToken, usesReservedIdentifier("The function " + function->representation()));
    };
    definitions().forEachFunction(visit);
}

} // namespace Korvid::KTLP
