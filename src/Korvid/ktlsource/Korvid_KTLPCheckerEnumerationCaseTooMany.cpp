/*
 * Reports enumerations with more cases than entryLimit at their name: 256 pass, 257 do not.
 */
#include "Korvid_KTLPCheckerEnumerationCaseTooMany.h"

#include "Korvid_KTLPReporting.h"

namespace Korvid::KTLP {

void CheckerEnumerationCaseTooMany::check(const std::shared_ptr<KTLParseReport>& report) {
    // The message spells out 256, so it must change together with entryLimit.
    for (const auto& enumeration : definitions().enumerations)
        if (enumeration->cases.size() > entryLimit)
            reportAt(report, builder, enumeration->nameToken,
                     "too many case for an enum " + enumeration->representation() + " (cases are limited to 256).");
}

} // namespace Korvid::KTLP
