#pragma once

#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class AttachmentGetting;
class Definitions;
class ServiceRemoteAttachmentFunctionPool;
class ServiceRemoteFunctionPool;
class ServiceRemoteRPCSideClient;
class Socket;
class Value;

// The connection to a remote service and the root of what it exposes: the
// service's definitions and pools, learnt when connecting, and the two kinds
// of call, each checked against the function's prototype before anything is
// sent. Connecting extends the caller's registry with the service's
// definitions. Every value travels in the token-binary codec. No lock: one
// exchange at a time.
class ServiceRemote {
public:
    ServiceRemote(std::shared_ptr<Socket> socket, std::string peername, std::string sockname);

    // `definitions` must not be null; TCP connects within 2 seconds.
    static std::shared_ptr<ServiceRemote> connect(const std::string& host, const std::string& service,
                                                  const std::shared_ptr<Definitions>& definitions);
    static std::shared_ptr<ServiceRemote> connectLocal(const std::string& path,
                                                       const std::shared_ptr<Definitions>& definitions);

    void close();
    bool isClosed() const;
    // The service's registry, not the caller's.
    const std::shared_ptr<Definitions>& definitions() const;
    const std::vector<std::shared_ptr<ServiceRemoteFunctionPool>>& functionPools() const;
    const std::vector<std::shared_ptr<ServiceRemoteAttachmentFunctionPool>>& attachmentFunctionPools() const;
    std::shared_ptr<ServiceRemoteFunctionPool> queryFunctionPoolById(const UUId& uuid) const;
    std::shared_ptr<ServiceRemoteFunctionPool> queryFunctionPool(const std::string& name) const;
    std::shared_ptr<ServiceRemoteAttachmentFunctionPool> queryAttachmentFunctionPoolById(const UUId& uuid) const;
    std::shared_ptr<ServiceRemoteAttachmentFunctionPool> queryAttachmentFunctionPool(const std::string& name) const;
    std::shared_ptr<ServiceRemoteFunctionPool> checkFunctionPoolById(const UUId& uuid) const;
    std::shared_ptr<ServiceRemoteFunctionPool> checkFunctionPool(const std::string& name) const;
    std::shared_ptr<ServiceRemoteAttachmentFunctionPool> checkAttachmentFunctionPoolById(const UUId& uuid) const;
    std::shared_ptr<ServiceRemoteAttachmentFunctionPool> checkAttachmentFunctionPool(const std::string& name) const;

    const std::string& peername() const { return _peername; }
    const std::string& sockname() const { return _sockname; }
    const std::shared_ptr<ServiceRemoteRPCSideClient>& sideClient() const { return _sideClient; }

    std::shared_ptr<Value> call(const UUId& poolId, const std::string& functionName,
                                const std::vector<std::shared_ptr<Value>>& arguments);
    // `state`: the caller's documents; an AttachmentMutating when the function changes them.
    std::shared_ptr<Value> call(const std::shared_ptr<AttachmentGetting>& state, const UUId& poolId,
                                const std::string& functionName, const std::vector<std::shared_ptr<Value>>& arguments);

private:
    static std::shared_ptr<ServiceRemote> connected(std::shared_ptr<Socket> socket,
                                                    const std::shared_ptr<Definitions>& definitions);

    std::string _peername;
    std::string _sockname;
    std::shared_ptr<ServiceRemoteRPCSideClient> _sideClient;
};

} // namespace Korvid
