#include "Korvid_KTLFunctionPool.h"

#include <utility>

namespace Korvid {

KTLFunctionPool::KTLFunctionPool(Private, UUId uuid, std::string name,
                                 std::vector<std::shared_ptr<KTLFunction>> functions, std::string documentation)
    : _uuid(std::move(uuid)), _name(std::move(name)), _functions(std::move(functions)),
      _documentation(std::move(documentation)) {}

std::shared_ptr<KTLFunctionPool> KTLFunctionPool::make(UUId uuid, std::string name,
                                                       std::vector<std::shared_ptr<KTLFunction>> functions,
                                                       std::string documentation) {
    return std::make_shared<KTLFunctionPool>(Private(), std::move(uuid), std::move(name), std::move(functions),
                                             std::move(documentation));
}

} // namespace Korvid
