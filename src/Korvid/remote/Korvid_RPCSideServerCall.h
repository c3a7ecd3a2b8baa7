#pragma once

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

    static Reply guarded(const std::function<Reply()>& make);
};

} // namespace Korvid
