/*
 * Builds the record that links a place in the source to the type named there. An empty referent is
 * stored unchanged, so readers must test it before taking the name.
 */
#include "Korvid_KTLSourceReference.h"

#include <utility>

namespace Korvid {

KTLSourceReference::KTLSourceReference(Private, std::shared_ptr<KTLSourceSpan> span, std::optional<TypeName> referent)
    : _span(std::move(span)), _referent(std::move(referent)) {}

std::shared_ptr<KTLSourceReference> KTLSourceReference::make(std::shared_ptr<KTLSourceSpan> span,
                                                             std::optional<TypeName> referent) {
    return std::make_shared<KTLSourceReference>(Private(), std::move(span), std::move(referent));
}

} // namespace Korvid
