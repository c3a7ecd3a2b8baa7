// Server-side answers: the guard and one builder per built reply of the table of packet classes; a failure becomes
// an error reply carrying it.
#include "Korvid_RPCSideServerCall.h"

#include "Korvid_Error.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"

#include <exception>

namespace Korvid {

namespace KORVID_UNITY_ID {

// Runs server-side work and turns its outcome into a reply packet, so that a failure travels back
// like any other answer. Each generated return function passes its call to built, which makes the
// reply inside guarded; the call therefore has to run within the lambda, where its exceptions are
// caught.
template <class Packet, class Result>
RPCSideServerCall::Reply built(const std::function<Result()>& call) {
    return RPCSideServerCall::guarded([&] { return makeReplyOf<Packet>(call); });
}

} // namespace KORVID_UNITY_ID

const std::string RPCSideServerCall::component = "Korvid.RPCSideServerCall";

RPCSideServerCall::Reply RPCSideServerCall::guarded(const std::function<Reply()>& make) {
    try {
        return make();
    } catch (const Error& error) {
        // An Error keeps its own identity in the reply, while the handler below has only the
        // exception's text to wrap.
        return RPCPacketThrowError::make(error);
    } catch (const std::exception& exception) {
        return RPCPacketThrowError::make(GeneralErrors::error(component, exception.what()));
    }
}

// Only Result is used from each table row: Bool defines returnBool, answering with
// RPCPacketReturnBool.
#define KORVID_RPC_BUILT_REPLY(Result, CommitDatabasing, Databasing, Service)                                          \
    RPCSideServerCall::Reply RPCSideServerCall::return##Result(                                                        \
        const std::function<RPCReplyResult<RPCPacketReturn##Result>()>& call) {                                        \
        return KORVID_UNITY_ID::built<RPCPacketReturn##Result>(call);                                                  \
    }
#include "Korvid_RPCPackets.def"

} // namespace Korvid
