/*
 * Makes the pool under shared ownership and gives the base's lookup the component its error is
 * raised under.
 */
#include "Korvid_ServiceRemoteFunctionPool.h"

namespace Korvid {

namespace {
const std::string kServiceRemoteFunctionPoolComponent = "Korvid.ServiceRemoteFunctionPool";
} // namespace

std::shared_ptr<ServiceRemoteFunctionPool>
ServiceRemoteFunctionPool::make(const UUId& uuid, std::string name, Functions functions, std::string documentation) {
    return std::make_shared<ServiceRemoteFunctionPool>(uuid, std::move(name), std::move(functions),
                                                       std::move(documentation));
}

std::shared_ptr<ServiceRemoteFunctionPoolFunction> ServiceRemoteFunctionPool::check(const std::string& name) const {
    // With repeated names this gives the first one described; later ones are reachable only
    // through functions().
    return checkIn(kServiceRemoteFunctionPoolComponent, name);
}

} // namespace Korvid
