/*
 * Checks parsed KTL definitions against count limits and reserved words. A checker goes through
 * the definitions, or takes a type or structure handed to it, and passes each violation to
 * reportAt with the token the message should point at. A violation does not end the loop or
 * recursion it was found in, so one run can report several.
 */
#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLPChecker.h"
#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_KTLPReporting.h"
#include "Korvid_ReservedWords.h"

#include <sstream>

namespace Korvid::KTLP {

namespace {

// Inclusive: 256 entries pass and 257 are reported. The messages below spell the number out, so
// they have to change together with it.
const size_t kLimit = 256;

// The prefix goes into the stream first, so whatever writeUsesReservedIdentifier writes follows
// the subject named by the caller.
std::string usesReserved(const std::string& prefix) {
    std::ostringstream message;
    message << prefix;
    writeUsesReservedIdentifier(message);
    return message.str();
}

} // namespace

// Descends through the members of a type, so a variant nested inside another type is tested too.
// Only type moves down; root stays the same because it supplies the token, so two oversized
// variants within one root give two reports at the same place.
void CheckerTypeVariantTooMany::checkType(const std::shared_ptr<Node>& root, const std::shared_ptr<Node>& type,
                                          const std::shared_ptr<KTLParseReport>& report) {
    // Has to come before typeMembers dereferences the pointer, and it also covers null members
    // reached by the recursion.
    if (!type)
        return;
    if (auto variant = std::dynamic_pointer_cast<NodeTypeVariant>(type))
        if (variant->types.size() > kLimit)
            reportAt(report, builder, root->token(), "variant element types are limited to 256.");
    for (const auto* member : typeMembers(*type))
        checkType(root, *member, report);
}

void CheckerEnumerationCaseTooMany::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& enumeration : definitions().enumerations)
        if (enumeration->cases.size() > kLimit)
            reportAt(report, builder, enumeration->nameToken,
                     "too many case for an enum " + enumeration->representation() + " (cases are limited to 256).");
}

void CheckerStructureFieldEmpty::checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                                      const std::vector<std::shared_ptr<StructureField>>& fields,
                                                      const std::shared_ptr<KTLParseReport>& report) {
    if (fields.empty())
        reportAt(report, builder, structure->nameToken, "The struct " + structure->representation() + " is empty.");
}

void CheckerStructureFieldReserved::checkStructureFields(const std::shared_ptr<NodeStructure>& structure,
                                                         const std::vector<std::shared_ptr<StructureField>>& fields,
                                                         const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& field : fields)
        if (ReservedWords::isReservedForField(field->name()))
            reportAt(report, builder, field->nameToken,
                     usesReserved("The field " + field->name() + " of struct " + structure->representation()));
}

// Functions and parameters of attachment function pools are examined too:
// a function named like a keyword would be written out as KTL that no longer
// parses.
void CheckerFunctionNameReserved::check(const std::shared_ptr<KTLParseReport>& report) {
    // Generic because the two kinds of pool hold different function node types; both need
    // representation() and nameToken.
    auto visit = [&](const auto& function) {
        if (ReservedWords::isReservedForField(function->representation()))
            reportAt(report, builder, function->nameToken, usesReserved("The function " + function->representation()));
    };
    for (const auto& pool : definitions().functionPools)
        for (const auto& function : pool->functions)
            visit(function);
    for (const auto& pool : definitions().attachmentFunctionPools)
        for (const auto& function : pool->functions)
            visit(function);
}

void CheckerFunctionParameterReserved::check(const std::shared_ptr<KTLParseReport>& report) {
    // Parameters go through isReserved, not through the isReservedForField test that fields and
    // function names use.
    auto visit = [&](const auto& function) {
        for (const auto& parameter : function->parameters)
            if (ReservedWords::isReserved(parameter->name()))
                reportAt(report, builder, parameter->identifier,
                         usesReserved("The function parameter " + parameter->name()));
    };
    for (const auto& pool : definitions().functionPools)
        for (const auto& function : pool->functions)
            visit(function);
    for (const auto& pool : definitions().attachmentFunctionPools)
        for (const auto& function : pool->functions)
            visit(function);
}

} // namespace Korvid::KTLP
