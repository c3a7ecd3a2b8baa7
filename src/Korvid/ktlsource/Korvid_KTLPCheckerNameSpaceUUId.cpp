/*
 * Checks namespace blocks from the side of the name: one name must keep one uuid, and the nil uuid
 * is refused. The first block of each name is the reference for later ones, as the uuid is in
 * CheckerNameSpaceName.
 */
#include "Korvid_KTLPCheckerNameSpaceUUId.h"

#include "Korvid_KTLPReporting.h"

#include <sstream>

namespace Korvid::KTLP {

CheckerNameSpaceUUId::CheckerNameSpaceUUId(std::shared_ptr<Definitions> definitions,
                                           std::shared_ptr<KTLBuilder> builder)
    : definitions(std::move(definitions)), builder(std::move(builder)) {}

void CheckerNameSpaceUUId::check(const std::shared_ptr<KTLParseReport>& report) {
    std::map<std::string, std::shared_ptr<NodeNameSpace>> first;
    // The two tests are independent, so a block with a nil uuid is still entered in the map and
    // can get a second report.
    for (const auto& block : definitions->nameSpaces) {
        // Nothing can be registered under the nil uuid: it names the global namespace.
        if (!block->uuid().isValid())
            reportAt(report, builder, block->token(),
                     "The namespace uuid " + block->uuid().bracedRepresentation() + " for " + block->representation() +
                         " is the uuid of the global namespace.");
        auto [found, inserted] = first.emplace(block->representation(), block);
        // Opening a namespace again with the same name and uuid is accepted.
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

} // namespace Korvid::KTLP
