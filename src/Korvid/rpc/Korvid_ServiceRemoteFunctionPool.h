#pragma once

#include "Korvid_ServiceRemoteFunctionPoolFunction.h"
#include "Korvid_ServiceRemotePoolOf.h"

namespace Korvid {

// A stateless pool of a remote service, as the service described it when
// the client connected: calls name it by its UUId.
class ServiceRemoteFunctionPool : public ServiceRemotePoolOf<ServiceRemoteFunctionPoolFunction> {
public:
    using ServiceRemotePoolOf::ServiceRemotePoolOf;

    // Checks nothing; the index is built from the functions in their order.
    static std::shared_ptr<ServiceRemoteFunctionPool> make(const UUId& uuid, std::string name, Functions functions,
                                                           std::string documentation);

    // The function of that name, else FunctionErrors 1 under
    // "Korvid.ServiceRemoteFunctionPool".
    std::shared_ptr<ServiceRemoteFunctionPoolFunction> check(const std::string& name) const;
};

} // namespace Korvid
