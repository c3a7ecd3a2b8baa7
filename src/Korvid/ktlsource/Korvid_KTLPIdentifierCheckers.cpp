/*
 * Checks the names of declarations: qualified names used as identifiers, reserved words, namespace
 * blocks that disagree on name or uuid, and types that share an identifier. Each checker takes the
 * Definitions and the builder, and its check method adds errors to the report without stopping at
 * the first. The two identifier checks walk the names through forEachDeclaredName, and the others
 * keep the first node per key and compare later ones with it.
 */
#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLPReporting.h"
#include "Korvid_KTLPStageCheckers.h"
#include "Korvid_ReservedWords.h"
#include "Korvid_StringHelper.h"

#include <Token.h>

#include <sstream>

namespace Korvid::KTLP {

namespace {

// Every declared name of the first stage, in the order it is examined: the
// top-level declarations kind by kind, with the fields and cases after them
// when `withMembers` is set.
template <class Visit>
void forEachDeclaredName(const Definitions& definitions, bool withMembers, bool withAttachments, const Visit& visit) {
    // Top-level nodes are visited by their representation, fields and cases further down by their
    // plain name. Functions and their parameters are not visited at all.
    for (const auto& node : definitions.nameSpaces)
        visit(node->representation(), node->nameToken);
    for (const auto& node : definitions.concepts)
        visit(node->representation(), node->nameToken);
    for (const auto& node : definitions.clubs)
        visit(node->representation(), node->nameToken);
    for (const auto& node : definitions.enumerations)
        visit(node->representation(), node->nameToken);
    for (const auto& node : definitions.structures)
        visit(node->representation(), node->nameToken);
    // Attachments take their place between structures and function pools, which fixes the order of
    // the reports.
    if (withAttachments)
        for (const auto& node : definitions.attachments)
            visit(node->representation(), node->nameToken);
    for (const auto& node : definitions.functionPools)
        visit(node->representation(), node->nameToken);
    for (const auto& node : definitions.attachmentFunctionPools)
        visit(node->representation(), node->nameToken);
    // Members come after all top-level names, so an error on a field follows those on declarations
    // written below it.
    if (!withMembers)
        return;
    for (const auto& structure : definitions.structures)
        for (const auto& field : structure->fields)
            visit(field->name(), field->nameToken);
    for (const auto& enumeration : definitions.enumerations)
        for (const auto& enumerationCase : enumeration->cases)
            visit(enumerationCase->name(), enumerationCase->identifier);
}

} // namespace

// Inside the parentheses the names mean the parameters, not the members of the same name, so the
// members are moved from the arguments. The constructors below follow the same pattern.
CheckerIdentifierTypeReference::CheckerIdentifierTypeReference(std::shared_ptr<Definitions> definitions,
                                                               std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

void CheckerIdentifierTypeReference::check(const std::shared_ptr<KTLParseReport>& report) {
    forEachDeclaredName(*definitions, true, true, [&](const std::string& name, const antlr4::Token* token) {
        // A declaration introduces a plain identifier, so a name in qualified form can only be a
        // reference to something else.
        if (!StringHelper::isQualifiedName(name))
            return;
        std::ostringstream message;
        message << "a type reference " << name << " is used as an identifier";
        // The location written into the text is that of the offending name itself, as there is no
        // earlier definition to point to.
        writeErrorLocation(message, builder, token);
        reportAt(report, builder, token, message.str());
    });
}

CheckerIdentifierReserved::CheckerIdentifierReserved(std::shared_ptr<Definitions> definitions,
                                                     std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

void CheckerIdentifierReserved::check(const std::shared_ptr<KTLParseReport>& report) {
    // Both flags are false, so a reserved word used as an attachment, field or case name is not
    // reported by this check.
    forEachDeclaredName(*definitions, false, false, [&](const std::string& name, const antlr4::Token* token) {
        if (ReservedWords::isReserved(name))
            reportAt(report, builder, token, name + " is an identifier reserved by korvid.");
    });
}

CheckerNameSpaceName::CheckerNameSpaceName(std::shared_ptr<Definitions> definitions,
                                           std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

// Finds blocks that share a uuid but carry different names; CheckerNameSpaceUUId covers the
// reverse case.
void CheckerNameSpaceName::check(const std::shared_ptr<KTLParseReport>& report) {
    std::map<UUId, std::shared_ptr<NodeNameSpace>> first;
    for (const auto& block : definitions->nameSpaces) {
        // emplace keeps the first block for a uuid, and later ones are compared with that one, not
        // with their direct predecessor. The names A, B, B under one uuid give two errors, both
        // naming A.
        auto [found, inserted] = first.emplace(block->uuid(), block);
        // Opening the same namespace again with the same name and uuid is allowed and passes here.
        if (inserted || found->second->representation() == block->representation())
            continue;
        std::ostringstream message;
        message << "The namespace name " << block->representation() << " for uuid "
                << block->uuid().bracedRepresentation() << " is different from the previous definition "
                << found->second->representation();
        writeErrorLocation(message, builder, found->second->token());
        reportAt(report, builder, block->token(), message.str());
    }
}

CheckerNameSpaceUUId::CheckerNameSpaceUUId(std::shared_ptr<Definitions> definitions,
                                           std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

// With the name as key, A with uuid 1 followed by A with uuid 2 is reported here, whereas A and B
// both with uuid 1 pass, since their names are separate keys.
void CheckerNameSpaceUUId::check(const std::shared_ptr<KTLParseReport>& report) {
    std::map<std::string, std::shared_ptr<NodeNameSpace>> first;
    for (const auto& block : definitions->nameSpaces) {
        auto [found, inserted] = first.emplace(block->representation(), block);
        // The double negation means that the uuids are equal, expressed through the inequality
        // operator.
        if (inserted || !(block->uuid() != found->second->uuid()))
            continue;
        std::ostringstream message;
        message << "The namespace uuid " << block->uuid().bracedRepresentation() << " for "
                << block->representation() << " is different from the previous definition "
                << found->second->uuid().bracedRepresentation();
        writeErrorLocation(message, builder, found->second->token());
        reportAt(report, builder, block->token(), message.str());
    }
}

CheckerIdentifierAlreadyUsed::CheckerIdentifierAlreadyUsed(std::shared_ptr<Definitions> definitions,
                                                           std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

// Records one declaration, or reports it if its identifier is taken. The map is filled across all
// four loops of check, so a concept and a structure of the same name clash. It is not cleared, so
// an instance serves one run: a second would find each name already present.
void CheckerIdentifierAlreadyUsed::visit(const std::shared_ptr<Node>& node, const NameSpace& nameSpace,
                                         const antlr4::Token* nameToken,
                                         const std::shared_ptr<KTLParseReport>& report) {
    std::string identifier = node->representation();
    // The key pairs the namespace uuid with the identifier, so the same name may be used in two
    // namespaces, while separate blocks with one uuid count as one namespace.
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

// The order of the loops decides which declaration counts as the first. If structure Foo stands
// above concept Foo in the source, the concept is still recorded first, and the error is filed at
// the structure and names the concept.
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
