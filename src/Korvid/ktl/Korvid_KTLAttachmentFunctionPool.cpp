/*
 * Builds a pool from its uuid, name, functions and documentation, and keeps the functions in the
 * order given. Duplicate or null functions are not looked for.
 */
#include "Korvid_KTLAttachmentFunctionPool.h"

#include <utility>

namespace Korvid {

KTLAttachmentFunctionPool::KTLAttachmentFunctionPool(Private, UUId uuid, std::string name,
                                                     std::vector<std::shared_ptr<KTLAttachmentFunction>> functions,
                                                     std::string documentation)
    : _uuid(std::move(uuid)), _name(std::move(name)), _functions(std::move(functions)),
      _documentation(std::move(documentation)) {}

// The arguments are taken by value and moved on twice, so a caller that moves its vector in causes
// no copy of the function list.
std::shared_ptr<KTLAttachmentFunctionPool>
KTLAttachmentFunctionPool::make(UUId uuid, std::string name,
                                std::vector<std::shared_ptr<KTLAttachmentFunction>> functions,
                                std::string documentation) {
    return std::make_shared<KTLAttachmentFunctionPool>(Private(), std::move(uuid), std::move(name),
                                                       std::move(functions), std::move(documentation));
}

} // namespace Korvid
