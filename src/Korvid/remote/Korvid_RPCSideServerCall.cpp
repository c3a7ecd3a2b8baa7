#include "Korvid_RPCSideServerCall.h"

#include "Korvid_Error.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_RPCPacketReturns.h"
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

RPCSideServerCall::Reply RPCSideServerCall::returnVoid(const std::function<void()>& call) {
    return guarded([&]() -> Reply {
        call();
        return RPCPacketReturnVoid::make();
    });
}

#define KORVID_RETURN_BUILDER(Builder, Packet, Result)                                                                 \
    RPCSideServerCall::Reply RPCSideServerCall::Builder(const std::function<Result()>& call) {                         \
        return guarded([&]() -> Reply { return Packet::make(call()); });                                               \
    }

KORVID_RETURN_BUILDER(returnBool, RPCPacketReturnBool, bool)
KORVID_RETURN_BUILDER(returnInt64, RPCPacketReturnInt64, int64_t)
KORVID_RETURN_BUILDER(returnString, RPCPacketReturnString, std::string)
KORVID_RETURN_BUILDER(returnOptionalString, RPCPacketReturnOptionalString, std::optional<std::string>)
KORVID_RETURN_BUILDER(returnVectorOfString, RPCPacketReturnVectorOfString, std::vector<std::string>)
KORVID_RETURN_BUILDER(returnSetOfBlobId, RPCPacketReturnSetOfBlobId, std::set<BlobId>)
KORVID_RETURN_BUILDER(returnOptionalCommitId, RPCPacketReturnOptionalCommitId, std::optional<CommitId>)
KORVID_RETURN_BUILDER(returnSetOfCommitId, RPCPacketReturnSetOfCommitId, std::set<CommitId>)
KORVID_RETURN_BUILDER(returnUUId, RPCPacketReturnUUId, UUId)
KORVID_RETURN_BUILDER(returnSetOfUUId, RPCPacketReturnSetOfUUId, std::set<UUId>)
KORVID_RETURN_BUILDER(returnBlob, RPCPacketReturnBlob, Blob)
KORVID_RETURN_BUILDER(returnOptionalBlob, RPCPacketReturnOptionalBlob, std::optional<Blob>)
KORVID_RETURN_BUILDER(returnDefinitionsExtendInfo, RPCPacketReturnDefinitionsExtendInfo, DefinitionsExtendInfo)
KORVID_RETURN_BUILDER(returnVectorOfKey, RPCPacketReturnVectorOfKey, std::vector<RPCKey>)
KORVID_RETURN_BUILDER(returnBlobStatistics, RPCPacketReturnBlobStatistics, std::shared_ptr<BlobStatistics>)
KORVID_RETURN_BUILDER(returnBlobInfo, RPCPacketReturnBlobInfo, std::shared_ptr<BlobInfo>)
KORVID_RETURN_BUILDER(returnDefinitions, RPCPacketReturnDefinitions, std::shared_ptr<Definitions>)
KORVID_RETURN_BUILDER(returnCommitHeader, RPCPacketReturnCommitHeader, std::shared_ptr<CommitHeader>)
KORVID_RETURN_BUILDER(returnCommitData, RPCPacketReturnCommitData, std::shared_ptr<CommitData>)
KORVID_RETURN_BUILDER(returnCommitSyncData, RPCPacketReturnCommitSyncData, std::shared_ptr<CommitSyncData>)
KORVID_RETURN_BUILDER(returnVectorOfBlobInfo, RPCPacketReturnVectorOfBlobInfo, std::vector<std::shared_ptr<BlobInfo>>)
KORVID_RETURN_BUILDER(returnVectorOfBlobData, RPCPacketReturnVectorOfBlobData, std::vector<std::shared_ptr<BlobData>>)
KORVID_RETURN_BUILDER(returnVectorOfCommitData, RPCPacketReturnVectorOfCommitData,
                      std::vector<std::shared_ptr<CommitData>>)

#undef KORVID_RETURN_BUILDER

} // namespace Korvid
