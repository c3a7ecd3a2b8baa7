#include "Korvid_RPCSideClientCall.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocolErrors.h"

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.RPCSideClientCall";

// The reply as the expected class, else the carried error or code 10.
template <class Packet>
Packet& expect(const std::shared_ptr<RPCPacket>& reply) {
    if (!reply)
        throw ContainerErrors::unexpectedNullValue(kComponent, Packet::packetName);
    if (auto* packet = dynamic_cast<Packet*>(reply.get()))
        return *packet;
    if (auto error = RPCSideClientCall::asThrowError(reply))
        throw Error(error->error());
    throw RPCProtocolErrors::unexpectedReturnPacket(kComponent, reply->name(), Packet::packetName);
}

} // namespace

std::shared_ptr<RPCPacketThrowError> RPCSideClientCall::asThrowError(const std::shared_ptr<RPCPacket>& reply) {
    return std::dynamic_pointer_cast<RPCPacketThrowError>(reply);
}

void RPCSideClientCall::expectReturnPong(const std::shared_ptr<RPCPacket>& reply) {
    expect<RPCPacketReturnPong>(reply);
}

void RPCSideClientCall::expectReturnVoid(const std::shared_ptr<RPCPacket>& reply) {
    expect<RPCPacketReturnVoid>(reply);
}

bool RPCSideClientCall::expectReturnBool(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnBool>(reply).value();
}

int64_t RPCSideClientCall::expectReturnInt64(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnInt64>(reply).value();
}

std::string RPCSideClientCall::expectReturnString(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnString>(reply).value());
}

std::optional<std::string> RPCSideClientCall::expectReturnOptionalString(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnOptionalString>(reply).value());
}

std::vector<std::string> RPCSideClientCall::expectReturnVectorOfString(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnVectorOfString>(reply).value());
}

std::set<BlobId> RPCSideClientCall::expectReturnSetOfBlobId(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnSetOfBlobId>(reply).value());
}

std::set<CommitId> RPCSideClientCall::expectReturnSetOfCommitId(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnSetOfCommitId>(reply).value());
}

std::optional<CommitId> RPCSideClientCall::expectReturnOptionalCommitId(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnOptionalCommitId>(reply).value();
}

UUId RPCSideClientCall::expectReturnUUId(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnUUId>(reply).value();
}

std::optional<UUId> RPCSideClientCall::expectReturnOptionalUUId(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnOptionalUUId>(reply).value();
}

std::set<UUId> RPCSideClientCall::expectReturnSetOfUUId(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnSetOfUUId>(reply).value());
}

std::shared_ptr<Definitions> RPCSideClientCall::expectReturnDefinitions(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnDefinitions>(reply).value();
}

std::shared_ptr<BlobStatistics> RPCSideClientCall::expectReturnBlobStatistics(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnBlobStatistics>(reply).value();
}

Blob RPCSideClientCall::expectReturnBlob(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnBlob>(reply).value());
}

std::optional<Blob> RPCSideClientCall::expectReturnOptionalBlob(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnOptionalBlob>(reply).value());
}

std::shared_ptr<BlobInfo> RPCSideClientCall::expectReturnBlobInfo(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnBlobInfo>(reply).value();
}

std::vector<std::shared_ptr<BlobInfo>>
RPCSideClientCall::expectReturnVectorOfBlobInfo(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnVectorOfBlobInfo>(reply).value());
}

std::vector<std::shared_ptr<BlobData>>
RPCSideClientCall::expectReturnVectorOfBlobData(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnVectorOfBlobData>(reply).value());
}

std::shared_ptr<CommitHeader> RPCSideClientCall::expectReturnCommitHeader(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnCommitHeader>(reply).value();
}

std::shared_ptr<CommitData> RPCSideClientCall::expectReturnCommitData(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnCommitData>(reply).value();
}

std::vector<std::shared_ptr<CommitData>>
RPCSideClientCall::expectReturnVectorOfCommitData(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnVectorOfCommitData>(reply).value());
}

std::shared_ptr<CommitSyncData> RPCSideClientCall::expectReturnCommitSyncData(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnCommitSyncData>(reply).value();
}

std::vector<RPCKey> RPCSideClientCall::expectReturnVectorOfKey(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnVectorOfKey>(reply).value());
}

Blob RPCSideClientCall::expectReturnValue(const std::shared_ptr<RPCPacket>& reply) {
    return std::move(expect<RPCPacketReturnValue>(reply).value());
}

DefinitionsExtendInfo RPCSideClientCall::expectReturnDefinitionsExtendInfo(const std::shared_ptr<RPCPacket>& reply) {
    return expect<RPCPacketReturnDefinitionsExtendInfo>(reply).value();
}

} // namespace Korvid
