/*
 * Records the identity of each attachment in turn and reports a later one with the same identity
 * at its own name.
 */
#include "Korvid_KTLPCheckerAttachmentAlreadyDefined.h"

#include "Korvid_KTLPSeenNames.h"

#include <map>

namespace Korvid::KTLP {

void CheckerAttachmentAlreadyDefined::check(const std::shared_ptr<KTLParseReport>& report) {
    // One record spans all namespaces, so identity() alone must tell their attachments apart.
    Seen<std::map<std::string, const antlr4::Token*>> seen(builder);
    for (const auto& attachment : definitions().attachments)
        if (!seen.visit(attachment->identity(), attachment->nameToken))
            seen.report(report, attachment->nameToken,
                        "the attachment<K, D> " + attachment->representation() + " where K=" + attachment->keyName() +
                            " is already defined");
}

} // namespace Korvid::KTLP
