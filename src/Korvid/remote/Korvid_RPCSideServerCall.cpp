// The guard of every server-side answer: the reply, or an error reply carrying what was thrown.
#include "Korvid_RPCSideServerCall.h"

#include "Korvid_Error.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCPacketThrowError.h"

#include <exception>

namespace Korvid {

const std::string RPCSideServerCall::component = "Korvid.RPCSideServerCall";

RPCSideServerCall::Reply RPCSideServerCall::guarded(const std::function<Reply()>& make) {
    try {
        return make();
    } catch (const Error& error) {
        return RPCPacketThrowError::make(error);
    } catch (const std::exception& exception) {
        return RPCPacketThrowError::make(GeneralErrors::error(component, exception.what()));
    }
}

} // namespace Korvid
