/*
 * Reports each declared name that ReservedWords refuses, at the token that came with it. The walk
 * over the definitions is left to forEachDeclaredName; the checker keeps nothing between calls and
 * only adds to the report.
 */
#include "Korvid_KTLPCheckerIdentifierReserved.h"

#include "Korvid_KTLPDeclaredNames.h"
#include "Korvid_KTLPReporting.h"
#include "Korvid_ReservedWords.h"

namespace Korvid::KTLP {

CheckerIdentifierReserved::CheckerIdentifierReserved(std::shared_ptr<Definitions> definitions,
                                                     std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

void CheckerIdentifierReserved::check(const std::shared_ptr<KTLParseReport>& report) {
    forEachDeclaredName(*definitions, false, false, [&](const std::string& name, const antlr4::Token* token) {
        if (ReservedWords::isReserved(name))
            reportAt(report, builder, token, name + " is an identifier reserved by korvid.");
    });
}

} // namespace Korvid::KTLP
