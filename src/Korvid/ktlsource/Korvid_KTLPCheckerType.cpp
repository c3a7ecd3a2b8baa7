/*
 * Collects the types of fields, attachment documents and functions and sends each to checkType.
 */
#include "Korvid_KTLPCheckerType.h"

namespace Korvid::KTLP {

void CheckerType::check(const std::shared_ptr<KTLParseReport>& report) {
    const Definitions& all = definitions();
    auto visit = [&](const std::shared_ptr<Node>& type) {
        // Missing types are dropped here, so checkType receives a node from this walk.
        if (type)
            checkType(type, type, report);
    };
    for (const auto& structure : all.structures)
        for (const auto& field : structure->fields)
            visit(field->type);
    for (const auto& attachment : all.attachments)
        visit(attachment->documentType);
    auto visitFunction = [&](const auto& function) {
        for (const auto& parameter : function->parameters)
            visit(parameter->type);
        visit(function->returnType);
    };
    // The lambda is generic, so it takes whichever function node types forEachFunction passes.
    all.forEachFunction(visitFunction);
}

} // namespace Korvid::KTLP
