/*
 * Stores a function prototype with its documentation and a flag telling whether the function may
 * change the document; the object has no setters, so it stays as built.
 */
#include "Korvid_KTLAttachmentFunction.h"

#include <utility>

namespace Korvid {

KTLAttachmentFunction::KTLAttachmentFunction(Private, bool isMutable, std::shared_ptr<KTLFunctionPrototype> prototype,
                                             std::string documentation)
    : _isMutable(isMutable), _prototype(std::move(prototype)), _documentation(std::move(documentation)) {}

std::shared_ptr<KTLAttachmentFunction> KTLAttachmentFunction::make(bool isMutable,
                                                                   std::shared_ptr<KTLFunctionPrototype> prototype,
                                                                   std::string documentation) {
    // std::make_shared needs a public constructor, so the Private argument is what keeps outside
    // code going through make.
    return std::make_shared<KTLAttachmentFunction>(Private(), isMutable, std::move(prototype),
                                                   std::move(documentation));
}

} // namespace Korvid
