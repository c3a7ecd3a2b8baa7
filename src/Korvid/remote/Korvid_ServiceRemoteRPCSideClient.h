#pragma once

#include "Korvid_Blob.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class AttachmentGetting;
class Definitions;
class RPCConnection;
class RPCPacket;
class ServiceRemoteAttachmentFunctionPool;
class ServiceRemoteAttachmentFunctionPoolFunction;
class ServiceRemoteFunctionPool;
class Socket;
class StreamCodecInstancing;
class Type;
class Value;

// The client end of "RemoteService": learns the service's definitions and
// pools once (callService), indexes the pools by name and by UUId (the first
// of equal keys wins), and places the two kinds of call. During an
// attachment-function call the host sends requests on the caller's
// documents, each answered from the caller's state before the host's next
// message is read; while a function that does not change documents runs,
// the eleven mutation requests are refused. No lock: one exchange at a time.
class ServiceRemoteRPCSideClient {
public:
    using FunctionPools = std::vector<std::shared_ptr<ServiceRemoteFunctionPool>>;
    using AttachmentFunctionPools = std::vector<std::shared_ptr<ServiceRemoteAttachmentFunctionPool>>;

    static const std::string component;

    ServiceRemoteRPCSideClient(std::shared_ptr<Socket> socket, std::shared_ptr<StreamCodecInstancing> codec);
    // The handlers in the connection's protocol answer for this object.
    ServiceRemoteRPCSideClient(const ServiceRemoteRPCSideClient&) = delete;
    ServiceRemoteRPCSideClient& operator=(const ServiceRemoteRPCSideClient&) = delete;
    // Sends nothing.
    static std::shared_ptr<ServiceRemoteRPCSideClient> make(std::shared_ptr<Socket> socket,
                                                            std::shared_ptr<StreamCodecInstancing> codec);

    void close();
    bool isClosed() const;

    // The service's registry; null before callService.
    const std::shared_ptr<Definitions>& definitions() const { return _definitions; }
    const FunctionPools& functionPools() const { return _functionPools; }
    const AttachmentFunctionPools& attachmentFunctionPools() const { return _attachmentFunctionPools; }

    std::shared_ptr<ServiceRemoteFunctionPool> queryFunctionPoolById(const UUId& uuid) const;
    std::shared_ptr<ServiceRemoteFunctionPool> queryFunctionPool(const std::string& name) const;
    std::shared_ptr<ServiceRemoteAttachmentFunctionPool> queryAttachmentFunctionPoolById(const UUId& uuid) const;
    std::shared_ptr<ServiceRemoteAttachmentFunctionPool> queryAttachmentFunctionPool(const std::string& name) const;
    // ServiceErrors 3 for an unknown UUId, 2 for an unknown name.
    std::shared_ptr<ServiceRemoteFunctionPool> checkFunctionPoolById(const UUId& uuid) const;
    std::shared_ptr<ServiceRemoteFunctionPool> checkFunctionPool(const std::string& name) const;
    std::shared_ptr<ServiceRemoteAttachmentFunctionPool> checkAttachmentFunctionPoolById(const UUId& uuid) const;
    std::shared_ptr<ServiceRemoteAttachmentFunctionPool> checkAttachmentFunctionPool(const std::string& name) const;

    // Sends the caller's definitions and keeps the service's description.
    void callService(const std::shared_ptr<Definitions>& definitions);

    // Neither call checks the arguments against the prototype.
    std::shared_ptr<Value> call(const UUId& poolId, const std::string& functionName,
                                const std::vector<std::shared_ptr<Value>>& arguments) const;
    // `state` is the caller's documents: any AttachmentGetting for a function
    // that does not change documents, an AttachmentMutating for one that does
    // (refused before anything is sent otherwise).
    std::shared_ptr<Value> call(const std::shared_ptr<AttachmentGetting>& state, const UUId& poolId,
                                const std::string& functionName,
                                const std::vector<std::shared_ptr<Value>>& arguments) const;

private:
    Blob encodeArguments(const std::vector<std::shared_ptr<Value>>& arguments) const;
    std::shared_ptr<Value> decodeResult(const std::shared_ptr<RPCPacket>& reply,
                                        const std::shared_ptr<Type>& returnType) const;
    // The attachment-function call being answered: its caller's state and
    // its function, which the nested requests' handlers answer from.
    struct Running;
    // Adds to the connection's protocol the handler of each nested request.
    void addNestedHandlers();
    template <class Request, class Answer>
    void onGetting(Answer answer);
    template <class Request, class Perform>
    void onMutation(Perform perform);
    template <class Request, class Perform>
    void onKeyPathValue(Perform perform);
    // The handler's reply to the host's request while `running` runs; null
    // for a kind without one.
    std::shared_ptr<RPCPacket> answer(const RPCPacket& request, const Running& running) const;


    std::shared_ptr<StreamCodecInstancing> _codec;
    std::shared_ptr<RPCConnection> _connection;
    std::shared_ptr<Definitions> _definitions;
    FunctionPools _functionPools;
    std::unordered_map<std::string, std::shared_ptr<ServiceRemoteFunctionPool>> _functionPoolsByName;
    std::unordered_map<UUId, std::shared_ptr<ServiceRemoteFunctionPool>> _functionPoolsById;
    AttachmentFunctionPools _attachmentFunctionPools;
    std::unordered_map<std::string, std::shared_ptr<ServiceRemoteAttachmentFunctionPool>> _attachmentPoolsByName;
    std::unordered_map<UUId, std::shared_ptr<ServiceRemoteAttachmentFunctionPool>> _attachmentPoolsById;
    // Set by answer for the time of one handler; null otherwise.
    mutable const Running* _running = nullptr;
};

} // namespace Korvid
