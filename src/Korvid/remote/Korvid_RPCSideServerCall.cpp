// Server-side answers: the guard and one builder per reply class; a failure becomes an error reply carrying it.
#include "Korvid_RPCSideServerCall.h"

#include "Korvid_Error.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocol.h"

#include <exception>

namespace Korvid {

namespace KORVID_UNITY_ID {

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
        return RPCPacketThrowError::make(error);
    } catch (const std::exception& exception) {
        return RPCPacketThrowError::make(GeneralErrors::error(component, exception.what()));
    }
}

RPCSideServerCall::Reply RPCSideServerCall::returnVoid(const std::function<void()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnVoid>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnBool(const std::function<bool()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnBool>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnInt64(const std::function<int64_t()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnInt64>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnString(const std::function<std::string()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnString>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnOptionalString(const std::function<std::optional<std::string>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnOptionalString>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnVectorOfString(const std::function<std::vector<std::string>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnVectorOfString>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnSetOfBlobId(const std::function<std::set<BlobId>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnSetOfBlobId>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnOptionalCommitId(const std::function<std::optional<CommitId>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnOptionalCommitId>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnSetOfCommitId(const std::function<std::set<CommitId>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnSetOfCommitId>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnUUId(const std::function<UUId()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnUUId>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnSetOfUUId(const std::function<std::set<UUId>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnSetOfUUId>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnBlob(const std::function<Blob()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnBlob>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnOptionalBlob(const std::function<std::optional<Blob>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnOptionalBlob>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnDefinitionsExtendInfo(const std::function<DefinitionsExtendInfo()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnDefinitionsExtendInfo>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnVectorOfKey(const std::function<std::vector<RPCKey>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnVectorOfKey>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnBlobStatistics(const std::function<std::shared_ptr<BlobStatistics>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnBlobStatistics>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnBlobInfo(const std::function<std::shared_ptr<BlobInfo>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnBlobInfo>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnDefinitions(const std::function<std::shared_ptr<Definitions>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnDefinitions>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnCommitHeader(const std::function<std::shared_ptr<CommitHeader>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnCommitHeader>(call);
}

RPCSideServerCall::Reply RPCSideServerCall::returnCommitData(const std::function<std::shared_ptr<CommitData>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnCommitData>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnCommitSyncData(const std::function<std::shared_ptr<CommitSyncData>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnCommitSyncData>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnVectorOfBlobInfo(const std::function<std::vector<std::shared_ptr<BlobInfo>>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnVectorOfBlobInfo>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnVectorOfBlobData(const std::function<std::vector<std::shared_ptr<BlobData>>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnVectorOfBlobData>(call);
}

RPCSideServerCall::Reply
RPCSideServerCall::returnVectorOfCommitData(const std::function<std::vector<std::shared_ptr<CommitData>>()>& call) {
    return KORVID_UNITY_ID::built<RPCPacketReturnVectorOfCommitData>(call);
}

} // namespace Korvid
