/*
 * Reports declared names that have the form of a qualified name. forEachDeclaredName supplies each
 * name with its token, and the lambda filters on the text alone, so nothing is looked up in the
 * definitions.
 */
#include "Korvid_KTLPCheckerIdentifierTypeReference.h"

#include "Korvid_KTLPDeclaredNames.h"
#include "Korvid_KTLPReporting.h"
#include "Korvid_StringHelper.h"

#include <sstream>

namespace Korvid::KTLP {

CheckerIdentifierTypeReference::CheckerIdentifierTypeReference(std::shared_ptr<Definitions> definitions,
                                                               std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

void CheckerIdentifierTypeReference::check(const std::shared_ptr<KTLParseReport>& report) {
    forEachDeclaredName(*definitions, true, true, [&](const std::string& name, const antlr4::Token* token) {
        if (!StringHelper::isQualifiedName(name))
            return;
        std::ostringstream message;
        message << "a type reference " << name << " is used as an identifier";
        // The same token goes into the message text and to reportAt, so both point at one place.
        writeErrorLocation(message, builder, token);
        reportAt(report, builder, token, message.str());
    });
}

} // namespace Korvid::KTLP
