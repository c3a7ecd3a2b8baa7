#include "Korvid_ServiceRemoteFunctionPool.h"

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.ServiceRemoteFunctionPool";
} // namespace

std::shared_ptr<ServiceRemoteFunctionPool>
ServiceRemoteFunctionPool::make(const UUId& uuid, std::string name, Functions functions, std::string documentation) {
    return std::make_shared<ServiceRemoteFunctionPool>(uuid, std::move(name), std::move(functions),
                                                       std::move(documentation));
}

std::shared_ptr<ServiceRemoteFunctionPoolFunction> ServiceRemoteFunctionPool::check(const std::string& name) const {
    return checkIn(kComponent, name);
}

} // namespace Korvid
