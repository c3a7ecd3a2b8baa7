/*
 * Remembers the first block seen for each namespace uuid and reports later blocks that give the
 * uuid another name. The message carries the place of the first block, the report that of the
 * later one.
 */
#include "Korvid_KTLPCheckerNameSpaceName.h"

#include "Korvid_KTLPReporting.h"

#include <sstream>

namespace Korvid::KTLP {

CheckerNameSpaceName::CheckerNameSpaceName(std::shared_ptr<Definitions> definitions,
                                           std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

void CheckerNameSpaceName::check(const std::shared_ptr<KTLParseReport>& report) {
    std::map<UUId, std::shared_ptr<NodeNameSpace>> first;
    for (const auto& block : definitions->nameSpaces) {
        // emplace keeps the existing entry, so blocks are compared with the first one: for names
        // A, B, A only the second is reported.
        auto [found, inserted] = first.emplace(block->uuid(), block);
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

} // namespace Korvid::KTLP
