/*
 * Builds the record that pairs a span with the text of the type expression found there; the text
 * is stored as passed, not derived from the span.
 */
#include "Korvid_KTLSourceType.h"

#include <utility>

namespace Korvid {

KTLSourceType::KTLSourceType(Private, std::shared_ptr<KTLSourceSpan> span, std::string representation)
    : _span(std::move(span)), _representation(std::move(representation)) {}

std::shared_ptr<KTLSourceType> KTLSourceType::make(std::shared_ptr<KTLSourceSpan> span, std::string representation) {
    return std::make_shared<KTLSourceType>(Private(), std::move(span), std::move(representation));
}

} // namespace Korvid
