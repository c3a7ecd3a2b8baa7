/*
 * Makes concepts, clubs, enumerations and structures share one set of names per namespace. The
 * names seen stay in the object, so a second check on the same instance would find them all taken.
 */
#include "Korvid_KTLPCheckerIdentifierAlreadyUsed.h"

#include "Korvid_KTLPReporting.h"

#include <sstream>

namespace Korvid::KTLP {

CheckerIdentifierAlreadyUsed::CheckerIdentifierAlreadyUsed(std::shared_ptr<Definitions> definitions,
                                                           std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

void CheckerIdentifierAlreadyUsed::visit(const std::shared_ptr<Node>& node, const NameSpace& nameSpace,
                                         const antlr4::Token* nameToken,
                                         const std::shared_ptr<KTLParseReport>& report) {
    std::string identifier = node->representation();
    // Keyed by uuid, so declarations under one namespace uuid share a scope wherever they are
    // written. A failed emplace keeps the first node, so a third use of a name is also reported
    // against the first.
    auto [found, inserted] = identifiers.emplace(std::make_pair(nameSpace.uuid(), identifier), node);
    if (inserted)
        return;
    const auto& first = found->second;
    std::ostringstream message;
    message << "The identifier " << identifier << " is already used by " << first->kind() << " "
            << first->representation();
    writeErrorLocation(message, builder, first->token());
    reportAt(report, builder, nameToken, message.str());
}

// The order of the loops decides which use counts as first: a concept wins over a structure of the
// same name even when the structure comes earlier in the source.
void CheckerIdentifierAlreadyUsed::check(const std::shared_ptr<KTLParseReport>& report) {
    for (const auto& node : definitions->concepts)
        visit(node, node->nameSpace, node->nameToken, report);
    for (const auto& node : definitions->clubs)
        visit(node, node->nameSpace, node->nameToken, report);
    for (const auto& node : definitions->enumerations)
        visit(node, node->nameSpace, node->nameToken, report);
    for (const auto& node : definitions->structures)
        visit(node, node->nameSpace, node->nameToken, report);
}

} // namespace Korvid::KTLP
