/*
 * Builds the record of where a name space header stands, with make passing its arguments through
 * to the constructor.
 */
#include "Korvid_KTLSourceNameSpace.h"

#include <utility>

namespace Korvid {

KTLSourceNameSpace::KTLSourceNameSpace(Private, NameSpace nameSpace, std::shared_ptr<KTLSourceSpan> nameSpan,
                                       std::shared_ptr<KTLSourceSpan> uuidSpan)
    : _nameSpace(std::move(nameSpace)), _nameSpan(std::move(nameSpan)), _uuidSpan(std::move(uuidSpan)) {}

// Both spans have the same type, so their order, name before uuid, is up to the caller. Nothing is
// tested here; a null span is stored as it is.
std::shared_ptr<KTLSourceNameSpace> KTLSourceNameSpace::make(NameSpace nameSpace,
                                                             std::shared_ptr<KTLSourceSpan> nameSpan,
                                                             std::shared_ptr<KTLSourceSpan> uuidSpan) {
    return std::make_shared<KTLSourceNameSpace>(Private(), std::move(nameSpace), std::move(nameSpan),
                                                std::move(uuidSpan));
}

} // namespace Korvid
