#pragma once

#include "Korvid_ServiceRemoteAttachmentFunctionPoolFunction.h"
#include "Korvid_ServiceRemotePoolOf.h"

namespace Korvid {

// A stateful pool of a remote service: its functions also work on the
// caller's documents while they run.
class ServiceRemoteAttachmentFunctionPool : public ServiceRemotePoolOf<ServiceRemoteAttachmentFunctionPoolFunction> {
public:
    using ServiceRemotePoolOf::ServiceRemotePoolOf;

    // Checks nothing; the index is built from the functions in their order.
    static std::shared_ptr<ServiceRemoteAttachmentFunctionPool> make(const UUId& uuid, std::string name,
                                                                     Functions functions, std::string documentation);

    // The function of that name, else FunctionErrors 1 under
    // "Korvid.ServiceRemoteAttachmentFunctionPool".
    std::shared_ptr<ServiceRemoteAttachmentFunctionPoolFunction> check(const std::string& name) const;
};

} // namespace Korvid
