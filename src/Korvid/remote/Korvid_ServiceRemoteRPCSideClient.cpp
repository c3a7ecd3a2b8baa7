// The client end of a remote service: its definitions and pools, its calls, the host's document requests.
#include "Korvid_ServiceRemoteRPCSideClient.h"

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentMutating.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_Path.h"
#include "Korvid_PathDecoder.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketAttachmentCalls.h"
#include "Korvid_RPCPacketCallFunction.h"
#include "Korvid_RPCPacketCallService.h"
#include "Korvid_RPCPacketReturnService.h"
#include "Korvid_RPCPacketReturnValue.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCProtocolErrors.h"
#include "Korvid_RPCSideServerCall.h"
#include "Korvid_ServiceErrors.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPoolFunction.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPoolFunction.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDecoder.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueVector.h"

#include <exception>
#include <utility>

namespace Korvid {

namespace {

// Handed to ValueKey::checkConcept in place of the client's own component name when a host's key
// is checked.
const std::string kKeyComponentInServiceRemoteRPCSideClient = "Korvid.Key";
// Both kinds of call end on one of these two packets, so they share this text for the
// unexpected-packet error and for the check on unasked data.
const std::string kExpectedReply = "RPCPacketReturnValue|RPCPacketThrowError";

template <class Packet>
const Packet* as(const std::shared_ptr<RPCPacket>& packet) {
    // The kind is compared first, which is what makes the static_cast valid; another kind gives
    // null. The packet must not be null, and the returned pointer is borrowed: it is good only
    // while the caller keeps the shared packet alive.
    return packet->kind() == Packet::packetKind ? static_cast<const Packet*>(packet.get()) : nullptr;
}

template <class Pool>
void index(const std::vector<std::shared_ptr<Pool>>& pools,
           std::unordered_map<std::string, std::shared_ptr<Pool>>& byName,
           std::unordered_map<UUId, std::shared_ptr<Pool>>& byId) {
    // Clearing first lets a repeated callService replace the old pools instead of mixing them with
    // the new ones.
    byName.clear();
    byId.clear();
    for (const auto& pool : pools) {
        // emplace keeps the entry already there. If two pools share a name, the first one in the
        // list answers lookups by that name, while the second can still be found by its own uuid.
        byName.emplace(pool->name(), pool);
        byId.emplace(pool->uuid(), pool);
    }
}

template <class Map, class Key>
typename Map::mapped_type lookup(const Map& map, const Key& key) {
    // A missing key gives a null pointer and adds nothing to the map, unlike operator[], so the
    // lookups can stay const.
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

// What the host's request names, resolved against the service's definitions.
class RequestReader {
public:
    // Keeps references, not copies, of the client's two fields. The handlers make one reader for
    // each request and drop it with the request, so it does not outlive the client.
    RequestReader(const std::shared_ptr<Definitions>& definitions, const std::shared_ptr<StreamCodecInstancing>& codec)
        : _definitions(definitions), _codec(codec) {}

    std::shared_ptr<Attachment> attachment(const UUId& runtimeId) const {
        return _definitions->checkAttachment(runtimeId);
    }
    std::shared_ptr<ValueKey> key(const Attachment& attachment, const RPCKey& record) const {
        auto conceptType = _definitions->checkConcept(record.conceptRuntimeId);
        // The concept is checked against the attachment's key type before it is moved into the
        // key; after the move the local pointer is empty and could not be checked.
        ValueKey::checkConcept(kKeyComponentInServiceRemoteRPCSideClient, attachment.typeKey(), conceptType);
        return ValueKey::make(attachment.typeKey(), std::move(conceptType), record.instanceId);
    }
    std::shared_ptr<Path> path(const Blob& pathBlob) const { return PathDecoder::decode(pathBlob, _codec, _definitions); }
    std::shared_ptr<Value> value(const Blob& typeBlob, const Blob& valueBlob) const {
        // The value's bytes are decoded against a type, so the type that travels beside them has
        // to be decoded first.
        const auto type = TypeDecoder::decode(typeBlob, _codec, _definitions);
        return ValueDecoder::decode(valueBlob, _codec, type, _definitions, false);
    }

private:
    const std::shared_ptr<Definitions>& _definitions;
    const std::shared_ptr<StreamCodecInstancing>& _codec;
};

// keys, has and get answer their own failures: an Error as it is, any other
// standard failure as a GeneralErrors error of this class.
std::shared_ptr<RPCPacket> gettingAnswer(const std::function<std::shared_ptr<RPCPacket>()>& answer) {
    // What is neither an Error nor a std::exception leaves this function uncaught instead of
    // becoming an answer to the host.
    try {
        return answer();
    } catch (const Error& error) {
        return RPCPacketThrowError::make(error);
    } catch (const std::exception& exception) {
        return RPCPacketThrowError::make(
            GeneralErrors::error(ServiceRemoteRPCSideClient::component, exception.what()));
    }
}

} // namespace

const std::string ServiceRemoteRPCSideClient::component = "Korvid.ServiceRemoteRPCSideClient";

// Lends the handlers the state and function of the attachment call in progress. Both members are
// references to what that call holds, so a Running must not be kept after the call returns.
struct ServiceRemoteRPCSideClient::Running {
    const std::shared_ptr<AttachmentGetting>& state;
    const ServiceRemoteAttachmentFunctionPoolFunction& function;
};

ServiceRemoteRPCSideClient::ServiceRemoteRPCSideClient(std::shared_ptr<Socket> socket,
                                                       std::shared_ptr<StreamCodecInstancing> codec)
    : _codec(std::move(codec)), _connection(RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteService())) {
    // The handlers are registered on the connection's protocol, so this has to wait until the
    // connection exists. They capture this, which ties them to the client's address: a client must
    // stay where it was built.
    addNestedHandlers();
}

std::shared_ptr<ServiceRemoteRPCSideClient> ServiceRemoteRPCSideClient::make(std::shared_ptr<Socket> socket,
                                                                             std::shared_ptr<StreamCodecInstancing> codec) {
    return std::make_shared<ServiceRemoteRPCSideClient>(std::move(socket), std::move(codec));
}

void ServiceRemoteRPCSideClient::close() { _connection->close(); }

bool ServiceRemoteRPCSideClient::isClosed() const { return _connection->isClosed(); }

std::shared_ptr<ServiceRemoteFunctionPool> ServiceRemoteRPCSideClient::queryFunctionPoolById(const UUId& uuid) const {
    // Null for an unknown uuid, and for every uuid until callService has filled the index.
    return lookup(_functionPoolsById, uuid);
}

std::shared_ptr<ServiceRemoteFunctionPool> ServiceRemoteRPCSideClient::queryFunctionPool(const std::string& name) const {
    return lookup(_functionPoolsByName, name);
}

std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemoteRPCSideClient::queryAttachmentFunctionPoolById(const UUId& uuid) const {
    return lookup(_attachmentPoolsById, uuid);
}

std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemoteRPCSideClient::queryAttachmentFunctionPool(const std::string& name) const {
    return lookup(_attachmentPoolsByName, name);
}

std::shared_ptr<ServiceRemoteFunctionPool> ServiceRemoteRPCSideClient::checkFunctionPoolById(const UUId& uuid) const {
    // Built on the query form, so both read the same index and differ only in how they report a
    // miss.
    auto pool = queryFunctionPoolById(uuid);
    if (!pool)
        throw ServiceErrors::unregisteredPoolId(component, uuid);
    return pool;
}

std::shared_ptr<ServiceRemoteFunctionPool> ServiceRemoteRPCSideClient::checkFunctionPool(const std::string& name) const {
    auto pool = queryFunctionPool(name);
    if (!pool)
        throw ServiceErrors::unregisteredPoolName(component, name);
    return pool;
}

std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemoteRPCSideClient::checkAttachmentFunctionPoolById(const UUId& uuid) const {
    // Reads the attachment index only: the uuid of a plain function pool is reported as not
    // registered here.
    auto pool = queryAttachmentFunctionPoolById(uuid);
    if (!pool)
        throw ServiceErrors::unregisteredPoolId(component, uuid);
    return pool;
}

std::shared_ptr<ServiceRemoteAttachmentFunctionPool>
ServiceRemoteRPCSideClient::checkAttachmentFunctionPool(const std::string& name) const {
    auto pool = queryAttachmentFunctionPool(name);
    if (!pool)
        throw ServiceErrors::unregisteredPoolName(component, name);
    return pool;
}

// The opening exchange, which must succeed before the pools can be looked up or a request from the
// host resolved. Some failures here leave the connection open; ServiceRemote::connected closes it
// on any of them.
void ServiceRemoteRPCSideClient::callService(const std::shared_ptr<Definitions>& definitions) {
    _connection->sendPacket(RPCPacketCallService::make(definitions));
    if (!_connection->receiveMessage())
        throw GeneralErrors::error(component, "the service closed the connection before describing itself.");
    uint64_t size = 0;
    // reply owns the packet that service points into, so it has to stay in scope until the last
    // field has been taken.
    const auto reply = _connection->receivePacket(component, size);
    const auto* service = as<RPCPacketReturnService>(reply);
    if (service == nullptr) {
        // A service that answers with another kind of packet is out of step with this client, so
        // the connection is given up before the error is raised. The error names the kind received
        // and the one expected.
        _connection->close();
        throw RPCProtocolErrors::unexpectedReturnPacketId(component, reply->kind(), "ReturnServiceFunctionPool");
    }
    // Comes before the fields are set: if it throws, the definitions and pools are still those
    // from before the call.
    _connection->refuseUnasked(component, "ReturnServiceFunctionPool");
    _definitions = service->definitions();
    _functionPools = service->functionPools();
    // Indexes the member list just assigned; the maps share the pools with it, so a pool found by
    // name is the same object as the one in the list.
    index(_functionPools, _functionPoolsByName, _functionPoolsById);
    _attachmentFunctionPools = service->attachmentFunctionPools();
    index(_attachmentFunctionPools, _attachmentPoolsByName, _attachmentPoolsById);
}

Blob ServiceRemoteRPCSideClient::encodeArguments(const std::vector<std::shared_ptr<Value>>& arguments) const {
    // A vector has one element type, so each argument is wrapped in a ValueAny. A string and an
    // integer thus travel as two elements of one list, in call order, and a call with no arguments
    // sends an empty list.
    auto list = ValueVector::make(TypeVector::vectorOfAny(), false, _codec);
    for (const auto& argument : arguments)
        list->append(ValueAny::make(argument));
    return ValueEncoder::encode(list, _codec);
}

std::shared_ptr<Value> ServiceRemoteRPCSideClient::decodeResult(const std::shared_ptr<RPCPacket>& reply,
                                                                const std::shared_ptr<Type>& returnType) const {
    // The cast is unchecked: callers must have tested the reply's kind with as() first. The result
    // is decoded against the return type of the prototype learnt when connecting.
    return ValueDecoder::decode(static_cast<const RPCPacketReturnValue&>(*reply).value(), _codec, returnType,
                                _definitions, false);
}

std::shared_ptr<Value> ServiceRemoteRPCSideClient::call(const UUId& poolId, const std::string& functionName,
                                                        const std::vector<std::shared_ptr<Value>>& arguments) const {
    // Only the pool is checked here before sending. ServiceRemote::call has already checked the
    // function name and the arguments by the time it gets here.
    const auto pool = checkFunctionPoolById(poolId);
    auto request = RPCPacketCallFunction::make(pool->uuid(), std::string(functionName), encodeArguments(arguments));
    // No call ever reads what the host sent for another.
    _connection->refuseUnasked(component, kExpectedReply);
    // One request and one reply: a plain function has no access to the caller's documents, so any
    // packet other than a result or an error ends in the close below.
    const auto reply = _connection->callKnowing(component, request);
    // Asked only when the reply is one that ends the call; any other packet closes the connection
    // further down anyway.
    if (as<RPCPacketReturnValue>(reply) || as<RPCPacketThrowError>(reply))
        _connection->refuseUnasked(component, kExpectedReply);
    if (as<RPCPacketReturnValue>(reply))
        return decodeResult(reply, pool->check(functionName)->prototype()->returnType());
    // The remote function's own failure is a complete answer, so it is rethrown as a local Error
    // and the connection stays open for the next call.
    if (const auto* thrown = as<RPCPacketThrowError>(reply))
        throw Error(thrown->error());
    // A packet of no call: the reply that follows it would be read as the
    // next call's.
    _connection->close();
    // The packet is still held by reply, so its name can be read after the close.
    throw RPCProtocolErrors::unexpectedReturnPacket(component, reply->name(), kExpectedReply);
}

std::shared_ptr<Value> ServiceRemoteRPCSideClient::call(const std::shared_ptr<AttachmentGetting>& state,
                                                        const UUId& poolId, const std::string& functionName,
                                                        const std::vector<std::shared_ptr<Value>>& arguments) const {
    // Pool, function, state and mutability are checked in this order, before anything is sent. An
    // unknown pool is therefore reported even when the state is null as well.
    const auto pool = checkAttachmentFunctionPoolById(poolId);
    const auto function = pool->check(functionName);
    if (!state)
        throw ContainerErrors::unexpectedNullValue(component, "call");
    // A function that changes documents, called with a state that can only be read, stops here
    // instead of failing at its first change in the middle of the call. A function that only reads
    // accepts either kind of state.
    if (function->isMutable() && !std::dynamic_pointer_cast<AttachmentMutating>(state))
        throw GeneralErrors::error(component, "the attachment function " + functionName +
                                                  " changes documents: it needs an AttachmentMutating.");
    // Borrows the parameter and the local above, which both last until the call returns.
    const Running running{state, *function};
    auto request =
        RPCPacketCallAttachmentFunction::make(pool->uuid(), std::string(functionName), encodeArguments(arguments));
    _connection->refuseUnasked(component, kExpectedReply);
    auto current = _connection->callKnowing(component, request);
    // Each turn handles one packet from the host. For a function that reads one document, the
    // first turn finds a get request, answers it and waits; the second finds the return value and
    // leaves with the decoded result. The number of turns is up to the function, and no limit is
    // set here.
    for (;;) {
        // Only a packet that ends the call is checked for something behind it; a document request
        // goes on to be answered.
        if (as<RPCPacketReturnValue>(current) || as<RPCPacketThrowError>(current))
            _connection->refuseUnasked(component, kExpectedReply);
        if (as<RPCPacketReturnValue>(current))
            return decodeResult(current, function->prototype()->returnType());
        // As in the plain call, the remote error ends this call but leaves the connection open.
        if (const auto* thrown = as<RPCPacketThrowError>(current))
            throw Error(thrown->error());
        std::shared_ptr<RPCPacket> reply;
        try {
            // Runs the caller's own state code on this thread, between two packets of the same
            // call.
            reply = answer(*current, running);
        } catch (...) {
            // The host waits for the answer that will not come (a state that
            // raised, a Ctrl-C in it): whatever it sends next belongs to no call.
            _connection->close();
            throw;
        }
        // A null answer marks a packet that is no document request either. It cannot be answered,
        // so the call ends as it does for an unexpected reply.
        if (!reply) {
            _connection->close();
            throw RPCProtocolErrors::unexpectedReturnPacket(component, current->name(), kExpectedReply);
        }
        // The host gets one answer for each request, and the loop reads its next packet only after
        // that answer has gone out.
        _connection->sendReturn(reply);
        // Lets go of the request and its answer before the wait below, which lasts as long as the
        // host works; either may hold a large encoded document.
        current.reset();
        reply.reset();
        // The host closing instead of sending its next message ends the call;
        // no request is performed twice.
        if (!_connection->receiveMessage())
            throw GeneralErrors::error(component, "the service closed the connection during the call of " +
                                                      functionName + ".");
        uint64_t size = 0;
        current = _connection->receiveKnownPacket(component, size);
    }
}

std::shared_ptr<RPCPacket> ServiceRemoteRPCSideClient::answer(const RPCPacket& request, const Running& running) const {
    // Put back what was running before, also when the handler throws.
    struct Restore {
        // slot refers to the field itself, while outer holds the value that exchange took out of
        // it. Building the object thus installs the new call and remembers the one it replaced in
        // a single step.
        const Running*& slot;
        const Running* outer;
        ~Restore() { slot = outer; }
    } restore{_running, std::exchange(_running, &running)};
    // The protocol picks the handler registered for the request's kind. That handler takes no call
    // context as an argument and finds it through _running, which is why the field must be set
    // before this line.
    return _connection->protocol()->handle(request);
}

// keys, has and get: `answer(request, running, read)` returns what the
// request's reply holds; failures are answered by gettingAnswer.
template <class Request, class Answer>
void ServiceRemoteRPCSideClient::onGetting(Answer answer) {
    _connection->protocol()->onAnswer<Request>([this, answer = std::move(answer)](const Request& request) {
        // Made anew for each request: the handlers are registered in the constructor, before
        // callService has set the definitions.
        const RequestReader read(_definitions, _codec);
        return gettingAnswer([&]() -> std::shared_ptr<RPCPacket> {
            // _running is read without a null check, so the handler may run only from within
            // answer(), which sets it. The lambda's result is what makeReplyOf builds the
            // request's reply from.
            return makeReplyOf<typename Request::Reply>([&] { return answer(request, *_running, read); });
        });
    });
}

// The eleven mutations: refused while a function that does not change
// documents runs, else performed on the caller's AttachmentMutating.
template <class Request, class Perform>
void ServiceRemoteRPCSideClient::onMutation(Perform perform) {
    _connection->protocol()->onAnswer<Request>([this, perform = std::move(perform)](const Request& request) {
        const RequestReader read(_definitions, _codec);
        // Relies on answer() having set _running, as the reading handlers do.
        const Running& running = *_running;
        return RPCSideServerCall::guarded([&] {
            return makeReplyOf<typename Request::Reply>([&] {
                // Looks again at what the call checked at its start, because that check lets one
                // case through: a reading function called with an AttachmentMutating. If the host
                // then sends a set for it, the state could perform the change, but isMutable() is
                // false and the request is refused before any of it is decoded.
                const auto mutating = std::dynamic_pointer_cast<AttachmentMutating>(running.state);
                if (!running.function.isMutable() || !mutating)
                    throw GeneralErrors::error(component, "the attachment function " +
                                                              running.function.prototype()->name() +
                                                              " does not change documents: the change is refused.");
                // The attachment comes first because the key is built from its key type. Both are
                // resolved before perform runs, so an unknown attachment or an unfit concept
                // leaves the documents untouched.
                const auto attachment = read.attachment(request.attachmentRuntimeId());
                perform(*mutating, attachment, read.key(*attachment, request.key()), request, read);
            });
        });
    });
}

// The six kinds of one shape: a key, a path and a value.
template <class Request, class Perform>
void ServiceRemoteRPCSideClient::onKeyPathValue(Perform perform) {
    // Adapts the shorter handlers to onMutation, so they get the same refusal and the same
    // resolving of attachment and key.
    onMutation<Request>([perform = std::move(perform)](AttachmentMutating& target,
                                                       const std::shared_ptr<Attachment>& attachment,
                                                       const std::shared_ptr<ValueKey>& key, const Request& p,
                                                       const RequestReader& read) {
        // Decoded in a statement of its own because C++ leaves the order of call arguments open;
        // this way the path is read before the value. Both are complete before the target is
        // called.
        const auto path = read.path(p.pathBlob());
        perform(target, attachment, key, path, read.value(p.typeBlob(), p.valueBlob()));
    });
}

void ServiceRemoteRPCSideClient::addNestedHandlers() {
    using Mutating = AttachmentMutating;
    using AttachmentRef = const std::shared_ptr<Attachment>&;
    using KeyRef = const std::shared_ptr<ValueKey>&;
    using PathRef = const std::shared_ptr<Path>&;
    using ValueRef = const std::shared_ptr<Value>&;
    using Read = const RequestReader&;

    // A new kind of host request needs its handler registered here, through the helper that fits
    // its shape: onGetting for a read, onKeyPathValue for a change made of key, path and value,
    // and onMutation for a change that carries anything else.
    onGetting<RPCPacketCallAttachmentGettingKeys>(
        [this](const RPCPacketCallAttachmentGettingKeys& keys, const Running& running, Read read) {
            // The state's answer is encoded with the codec that also carries arguments and
            // results. This lambda captures this only to reach that codec.
            return ValueEncoder::encode(running.state->keys(read.attachment(keys.attachmentRuntimeId())), _codec);
        });
    onGetting<RPCPacketCallAttachmentGettingHas>(
        [](const RPCPacketCallAttachmentGettingHas& has, const Running& running, Read read) {
            const auto attachment = read.attachment(has.attachmentRuntimeId());
            // The answer is a plain boolean, so unlike keys and get it needs no encoding and no
            // captured client.
            return running.state->has(attachment, read.key(*attachment, has.key()));
        });
    onGetting<RPCPacketCallAttachmentGettingGet>(
        [this](const RPCPacketCallAttachmentGettingGet& get, const Running& running, Read read) {
            // Kept in a local because it is used twice: to build the key and to ask the state.
            const auto attachment = read.attachment(get.attachmentRuntimeId());
            return ValueEncoder::encode(running.state->get(attachment, read.key(*attachment, get.key())), _codec);
        });

    // set and diff address a whole document and have no path, so they register through onMutation
    // directly.
    onMutation<RPCPacketCallAttachmentMutatingSet>(
        [](Mutating& target, AttachmentRef a, KeyRef k, const RPCPacketCallAttachmentMutatingSet& set, Read read) {
            target.set(a, k, read.value(set.typeBlob(), set.valueBlob()));
        });
    onMutation<RPCPacketCallAttachmentMutatingDiff>(
        [](Mutating& target, AttachmentRef a, KeyRef k, const RPCPacketCallAttachmentMutatingDiff& diff, Read read) {
            // recursive comes from the host's request and is passed on as it is.
            target.diff(a, k, read.value(diff.typeBlob(), diff.valueBlob()), diff.recursive());
        });
    onKeyPathValue<RPCPacketAttachmentMutatingUpdate>(
        [](Mutating& t, AttachmentRef a, KeyRef k, PathRef path, ValueRef v) { t.update(a, k, path, v); });
    onKeyPathValue<RPCPacketCallAttachmentMutatingUnionInSet>(
        [](Mutating& t, AttachmentRef a, KeyRef k, PathRef path, ValueRef v) {
            // The request's value arrives as a general Value of whatever type the host wrote, so
            // it is cast to the container the operation takes. The other set and map operations do
            // the same.
            t.unionInSet(a, k, path, ValueSet::cast(v));
        });
    onKeyPathValue<RPCPacketCallAttachmentMutatingSubtractInSet>(
        [](Mutating& t, AttachmentRef a, KeyRef k, PathRef path, ValueRef v) {
            t.subtractInSet(a, k, path, ValueSet::cast(v));
        });
    onKeyPathValue<RPCPacketCallAttachmentMutatingUnionInMap>(
        [](Mutating& t, AttachmentRef a, KeyRef k, PathRef path, ValueRef v) {
            t.unionInMap(a, k, path, ValueMap::cast(v));
        });
    // The set holds the map keys to remove.
    onKeyPathValue<RPCPacketCallAttachmentMutatingSubtractInMap>(
        [](Mutating& t, AttachmentRef a, KeyRef k, PathRef path, ValueRef v) {
            t.subtractInMap(a, k, path, ValueSet::cast(v));
        });
    onKeyPathValue<RPCPacketCallAttachmentMutatingUpdateInMap>(
        [](Mutating& t, AttachmentRef a, KeyRef k, PathRef path, ValueRef v) {
            t.updateInMap(a, k, path, ValueMap::cast(v));
        });
    onMutation<RPCPacketCallAttachmentMutatingInsertInXArray>(
        [](Mutating& target, AttachmentRef a, KeyRef k, const RPCPacketCallAttachmentMutatingInsertInXArray& insert,
           Read read) {
            const auto path = read.path(insert.pathBlob());
            // Both positions are passed to the target as the host sent them; no check is made here
            // that they exist in the array.
            target.insertInXArray(a, k, path, insert.beforePosition(), insert.newPosition(),
                                  read.value(insert.typeBlob(), insert.valueBlob()));
        });
    onMutation<RPCPacketCallAttachmentMutatingUpdateInXArray>(
        [](Mutating& target, AttachmentRef a, KeyRef k, const RPCPacketCallAttachmentMutatingUpdateInXArray& updateIn,
           Read read) {
            const auto path = read.path(updateIn.pathBlob());
            // Takes a single position, since the element stays where it is and only its value
            // changes.
            target.updateInXArray(a, k, path, updateIn.position(), read.value(updateIn.typeBlob(), updateIn.valueBlob()));
        });
    // Carries no value, so nothing but the path is decoded before the target is called.
    onMutation<RPCPacketCallAttachmentMutatingRemoveInXArray>(
        [](Mutating& target, AttachmentRef a, KeyRef k, const RPCPacketCallAttachmentMutatingRemoveInXArray& remove,
           Read read) { target.removeInXArray(a, k, read.path(remove.pathBlob()), remove.position()); });
}

} // namespace Korvid
