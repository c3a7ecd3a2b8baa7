/*
 * Reports parameters named by a reserved word, at the parameter itself. Names are tested with
 * isReserved, whereas function names go through isReservedForField.
 */
#include "Korvid_KTLPCheckerFunctionParameterReserved.h"

#include "Korvid_KTLPReporting.h"
#include "Korvid_ReservedWords.h"

namespace Korvid::KTLP {

void CheckerFunctionParameterReserved::check(const std::shared_ptr<KTLParseReport>& report) {
    // Generic so that one body serves the functions of both kinds of pool.
    auto visit = [&](const auto& function) {
        for (const auto& parameter : function->parameters)
            if (ReservedWords::isReserved(parameter->name()))
                reportAt(report, builder, parameter->identifier,
                         usesReservedIdentifier("The function parameter " + parameter->name()));
    };
    definitions().forEachFunction(visit);
}

} // namespace Korvid::KTLP
