/*
 * Connects to a remote service and offers its pools and calls through one object, which leaves the
 * wire work to a side client. Both ways of connecting refuse a null registry, open a socket and
 * then share one routine that asks the service to describe itself and adds its definitions to the
 * caller's registry. That exchange has to come first, since the lookups and calls rest on the
 * pools it brings back. A call finds the function, checks the arguments, sends them and checks the
 * result before returning it.
 */
#include "Korvid_ServiceRemote.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPoolFunction.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPoolFunction.h"
#include "Korvid_ServiceRemoteRPCSideClient.h"
#include "Korvid_Socket.h"
#include "Korvid_StreamTokenBinaryCodec.h"

namespace Korvid {

namespace {

const std::string kServiceRemoteComponent = "Korvid.ServiceRemote";

// The description packets write the registry without a presence flag, so a
// null one is refused before anything is opened.
void requireDefinitions(const std::shared_ptr<Definitions>& definitions, const char* operation) {
    // The operation name goes into the error, so the caller sees which of the two entry points got
    // the null.
    if (!definitions)
        throw ContainerErrors::unexpectedNullValue(kServiceRemoteComponent, operation);
}

} // namespace

// Makes the side client but exchanges nothing with the service: an object built directly has no
// pools to find until callService has run on its side client.
ServiceRemote::ServiceRemote(std::shared_ptr<Socket> socket, std::string peername, std::string sockname)
    : _peername(std::move(peername)), _sockname(std::move(sockname)),
      _sideClient(ServiceRemoteRPCSideClient::make(std::move(socket), StreamTokenBinaryCodec::instance())) {}

std::shared_ptr<ServiceRemote> ServiceRemote::connected(std::shared_ptr<Socket> socket,
                                                        const std::shared_ptr<Definitions>& definitions) {
    // Both names are read before the socket is moved into the new object, as the local pointer is
    // null after that. Kept as strings, they can still be read once the connection is closed.
    std::string peername = socket->peername();
    std::string sockname = socket->sockname();
    auto remote = std::make_shared<ServiceRemote>(std::move(socket), std::move(peername), std::move(sockname));
    try {
        // The caller's registry goes out with the request, and the service's comes back in the
        // reply. The extend below needs that reply, so the two steps cannot be swapped.
        remote->_sideClient->callService(definitions);
        definitions->extend(remote->_sideClient->definitions());
    } catch (...) {
        // Reached when the service's description fails or when its definitions cannot be added to
        // the caller's. The connection is closed at once and the first error goes on to the
        // caller, so no half-described remote is handed out.
        remote->_sideClient->close();
        throw;
    }
    return remote;
}

std::shared_ptr<ServiceRemote> ServiceRemote::connect(const std::string& host, const std::string& service,
                                                      const std::shared_ptr<Definitions>& definitions) {
    // Checked before the socket is opened, so a null registry costs no connection attempt.
    requireDefinitions(definitions, "connect");
    return connected(RemoteClientSocket::connect(host, service), definitions);
}

std::shared_ptr<ServiceRemote> ServiceRemote::connectLocal(const std::string& path,
                                                           const std::shared_ptr<Definitions>& definitions) {
    requireDefinitions(definitions, "connectLocal");
    return connected(RemoteClientSocket::connectLocal(path), definitions);
}

void ServiceRemote::close() { _sideClient->close(); }
bool ServiceRemote::isClosed() const { return _sideClient->isClosed(); }
const std::shared_ptr<Definitions>& ServiceRemote::definitions() const { return _sideClient->definitions(); }
// The lists are references into the side client, in the order the service sent them; a caller that
// outlives this object must copy them.
const std::vector<std::shared_ptr<ServiceRemoteFunctionPool>>& ServiceRemote::functionPools() const {
    return _sideClient->functionPools();
}
const std::vector<std::shared_ptr<ServiceRemoteAttachmentFunctionPool>>&
ServiceRemote::attachmentFunctionPools() const {
    return _sideClient->attachmentFunctionPools();
}
// The query lookups return null for an unknown pool, while the check lookups further down throw a
// ServiceErrors error instead.
std::shared_ptr<ServiceRemoteFunctionPool> ServiceRemote::queryFunctionPoolById(const UUId& uuid) const {
    return _sideClient->queryFunctionPoolById(uuid);
}
std::shared_ptr<ServiceRemoteFunctionPool> ServiceRemote::queryFunctionPool(const std::string& name) const {
    return _sideClient->queryFunctionPool(name);
}
std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemote::queryAttachmentFunctionPoolById(const UUId& uuid) const {
    return _sideClient->queryAttachmentFunctionPoolById(uuid);
}
std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemote::queryAttachmentFunctionPool(const std::string& name) const {
    return _sideClient->queryAttachmentFunctionPool(name);
}
// Function pools and attachment function pools are indexed apart, so the id of one kind is not
// found through the lookups of the other.
std::shared_ptr<ServiceRemoteFunctionPool> ServiceRemote::checkFunctionPoolById(const UUId& uuid) const {
    return _sideClient->checkFunctionPoolById(uuid);
}
std::shared_ptr<ServiceRemoteFunctionPool> ServiceRemote::checkFunctionPool(const std::string& name) const {
    return _sideClient->checkFunctionPool(name);
}
std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemote::checkAttachmentFunctionPoolById(const UUId& uuid) const {
    return _sideClient->checkAttachmentFunctionPoolById(uuid);
}
std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemote::checkAttachmentFunctionPool(const std::string& name) const {
    return _sideClient->checkAttachmentFunctionPool(name);
}

std::shared_ptr<Value> ServiceRemote::call(const UUId& poolId, const std::string& functionName,
                                           const std::vector<std::shared_ptr<Value>>& arguments) {
    // An unknown pool or function name ends the call here, and wrong arguments end it on the next
    // line. In each case nothing has been sent and the connection can serve the next call.
    const auto function = _sideClient->checkFunctionPoolById(poolId)->check(functionName);
    function->checkArguments(arguments);
    // The caller gets what checkResult returns, not the side client's value directly. An error
    // thrown by the remote function passes through without reaching that check.
    return function->checkResult(_sideClient->call(poolId, functionName, arguments));
}

std::shared_ptr<Value> ServiceRemote::call(const std::shared_ptr<AttachmentGetting>& state, const UUId& poolId,
                                           const std::string& functionName,
                                           const std::vector<std::shared_ptr<Value>>& arguments) {
    // The same order of checks as the call without a state, against the attachment pools. The
    // state itself is checked by the side client, after the pool, the function and the arguments.
    const auto function = _sideClient->checkAttachmentFunctionPoolById(poolId)->check(functionName);
    function->checkArguments(arguments);
    return function->checkResult(_sideClient->call(state, poolId, functionName, arguments));
}

} // namespace Korvid
