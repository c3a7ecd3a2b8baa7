#pragma once

#include "Korvid_RPCPacketReturns.h"

#include <functional>
#include <memory>
#include <string>

namespace Korvid {

class RPCPacket;

// The guard of every server-side answer: the reply `make` returns, or the
// error reply of what it threw. An Error becomes an RPCPacketThrowError
// carrying a copy of it; any other std::exception a GeneralErrors error
// (code 0) under "Korvid.RPCSideServerCall" with the exception's text
// unchanged. Exceptions of other types pass through.
class RPCSideServerCall {
public:
    using Reply = std::shared_ptr<RPCPacket>;

    static const std::string component;

    // Any reply made under the guard: the request dispatchers, whose
    // handlers name their replies, answer through it.
    static Reply guarded(const std::function<Reply()>& make);

    // One builder per built reply of the table of packet classes:
    // return<Result>(call) runs the call under the guard and answers with
    // RPCPacketReturn<Result> holding its result, such as
    // returnBool(const std::function<bool()>&).
#define KORVID_RPC_BUILT_REPLY(Result, CommitDatabasing, Databasing, Service)                                          \
    static Reply return##Result(const std::function<RPCReplyResult<RPCPacketReturn##Result>()>& call);
#include "Korvid_RPCPackets.def"
};

} // namespace Korvid
