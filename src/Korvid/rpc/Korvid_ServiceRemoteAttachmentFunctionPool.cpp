/*
 * Makes the pool under shared ownership and turns a failed lookup by name into an error carrying
 * this pool's own component.
 */
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"

namespace Korvid {

namespace {
const std::string kServiceRemoteAttachmentFunctionPoolComponent = "Korvid.ServiceRemoteAttachmentFunctionPool";
} // namespace

std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemoteAttachmentFunctionPool::make(const UUId& uuid, std::string name, Functions functions,
                                          std::string documentation) {
    // The base constructor reads each function's prototype name for its index, so neither a
    // function nor its prototype may be null.
    return std::make_shared<ServiceRemoteAttachmentFunctionPool>(uuid, std::move(name), std::move(functions),
                                                                 std::move(documentation));
}

std::shared_ptr<ServiceRemoteAttachmentFunctionPoolFunction>
ServiceRemoteAttachmentFunctionPool::check(const std::string& name) const {
    return checkIn(kServiceRemoteAttachmentFunctionPoolComponent, name);
}

} // namespace Korvid
