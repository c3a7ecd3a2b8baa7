#pragma once

#include "Korvid_KTLPDefinitions.h"

#include <string>

// Included only by the first-stage checks.
namespace Korvid::KTLP {

// Every declared name of the first stage, in the order it is examined: the
// top-level declarations kind by kind, with the fields and cases after them
// when `withMembers` is set.
template <class Visit>
void forEachDeclaredName(const Definitions& definitions, bool withMembers, bool withAttachments, const Visit& visit) {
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
    if (withAttachments)
        for (const auto& node : definitions.attachments)
            visit(node->representation(), node->nameToken);
    for (const auto& node : definitions.functionPools)
        visit(node->representation(), node->nameToken);
    for (const auto& node : definitions.attachmentFunctionPools)
        visit(node->representation(), node->nameToken);
    if (!withMembers)
        return;
    for (const auto& structure : definitions.structures)
        for (const auto& field : structure->fields)
            visit(field->name(), field->nameToken);
    for (const auto& enumeration : definitions.enumerations)
        for (const auto& enumerationCase : enumeration->cases)
            visit(enumerationCase->name(), enumerationCase->identifier);
}

} // namespace Korvid::KTLP
