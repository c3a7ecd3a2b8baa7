// The three protocol tables, in the fixed order of their registrations.
#include "Korvid_RPCProtocol.h"

#include "Korvid_RPCPacket.h"

#include "Korvid_DecodeBudget.h"
#include "Korvid_RPCPacketAttachmentCalls.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCPacketReturnService.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCPacketServiceCalls.h"
#include "Korvid_RPCPacketThrowError.h"
#include "Korvid_RPCProtocolErrors.h"
#include "Korvid_StreamCodecInstancing.h"

namespace Korvid {

namespace {

const std::string kRPCProtocolComponent = "Korvid.RPCProtocol";

template <class... Packets>
std::shared_ptr<RPCProtocol> makeTable(std::string name) {
    auto protocol = RPCProtocol::make(std::move(name));
    (protocol->add<Packets>(), ...);
    return protocol;
}

} // namespace

RPCProtocol::RPCProtocol(std::string name) : _name(std::move(name)) {}

std::shared_ptr<RPCProtocol> RPCProtocol::make(std::string name) {
    return std::make_shared<RPCProtocol>(std::move(name));
}

void RPCProtocol::add(const UUId& kind, RPCPacketDecoder decoder) {
    if (!_entries.emplace(kind, Entry{std::move(decoder), nullptr}).second)
        throw RPCProtocolErrors::packetIdAlreadyRegistered(kRPCProtocolComponent, _name, kind);
    _kinds.push_back(kind);
}

bool RPCProtocol::has(const UUId& kind) const { return _entries.count(kind) != 0; }

void RPCProtocol::on(const UUId& kind, RPCPacketHandler handler) {
    const auto found = _entries.find(kind);
    if (found == _entries.end())
        throw RPCProtocolErrors::unknownPacketId(kRPCProtocolComponent, "on", kind);
    if (found->second.handler)
        throw RPCProtocolErrors::packetIdAlreadyRegistered(kRPCProtocolComponent, _name, kind);
    found->second.handler = std::move(handler);
}

std::shared_ptr<RPCPacket> RPCProtocol::handle(const RPCPacket& request) const {
    const auto found = _entries.find(request.kind());
    if (found == _entries.end() || !found->second.handler)
        return nullptr;
    return found->second.handler(request);
}

std::shared_ptr<RPCPacket> RPCProtocol::decode(const std::string& component, const UUId& kind, const Blob& body,
                                               const std::shared_ptr<StreamCodecInstancing>& codec) const {
    if (!has(kind))
        return RPCPacketThrowError::make(RPCProtocolErrors::unknownPacketId(component, "decode", kind));
    return decodeBody(component, kind, codec->createDecoder(body));
}

std::shared_ptr<RPCPacket> RPCProtocol::decodeBody(const std::string& component, const UUId& kind,
                                                   const std::shared_ptr<StreamReading>& body) const {
    const auto found = _entries.find(kind);
    if (found == _entries.end())
        return RPCPacketThrowError::make(RPCProtocolErrors::unknownPacketId(component, "decode", kind));
    // A peer's packet may cost no more work than its bytes pay for.
    const DecodeBudget::Scope budget(body->remaining());
    return found->second.decoder(body);
}

std::shared_ptr<RPCProtocol> RPCProtocol::makeRemoteCommitDatabasing() {
    return makeTable<
        RPCPacketThrowError, RPCPacketCallDownloadData, RPCPacketCallPing, RPCPacketCallUploadData, RPCPacketReturnPong,
        RPCPacketReturnBlob, RPCPacketReturnBool, RPCPacketReturnInt64, RPCPacketReturnOptionalBlob,
        RPCPacketReturnOptionalUUId, RPCPacketReturnSetOfBlobId, RPCPacketReturnSetOfUUId, RPCPacketReturnString,
        RPCPacketReturnUUId, RPCPacketReturnVoid, RPCPacketCallBeginTransaction, RPCPacketCallCommit,
        RPCPacketCallRollback, RPCPacketCallInTransaction, RPCPacketCallDataVersion, RPCPacketCallPath,
        RPCPacketCallCodecName, RPCPacketCallDocumentation, RPCPacketCallUUId, RPCPacketCallDefinitions,
        RPCPacketCallDefinitionsHexDigest, RPCPacketCallExtendDefinitions, RPCPacketReturnDefinitions,
        RPCPacketReturnDefinitionsExtendInfo, RPCPacketCallBlob, RPCPacketCallBlobDatas, RPCPacketCallBlobIds,
        RPCPacketCallBlobInfo, RPCPacketCallBlobInfos, RPCPacketCallBlobRead, RPCPacketCallBlobStatistics,
        RPCPacketCallBlobStreamClose, RPCPacketCallBlobStreamCreate, RPCPacketCallBlobStreamDelete,
        RPCPacketCallBlobStreamWrite, RPCPacketCallCreateBlobWithId, RPCPacketCallCreateBlobs,
        RPCPacketCallCreateZeroBlob, RPCPacketCallFreezeBlob, RPCPacketCallReadBlob, RPCPacketCallUnknownBlobIds,
        RPCPacketCallWriteBlob, RPCPacketReturnBlobInfo, RPCPacketReturnBlobStatistics, RPCPacketReturnVectorOfBlobData,
        RPCPacketReturnVectorOfBlobInfo, RPCPacketCallChildrenCommitIds, RPCPacketCallCommitData,
        RPCPacketCallCommitDataAll, RPCPacketCallCommitDatas, RPCPacketCallCommitExists, RPCPacketCallCommitHeader,
        RPCPacketCallCommitIds, RPCPacketCallCommitSyncData, RPCPacketCallCreateCommitData, RPCPacketCallDeleteCommit,
        RPCPacketCallFirstCommitId, RPCPacketCallHeadCommitIds, RPCPacketCallLastCommitId, RPCPacketCallNephewCommitIds,
        RPCPacketCallResetCommits, RPCPacketReturnCommitData, RPCPacketReturnCommitHeader,
        RPCPacketReturnCommitSyncData, RPCPacketReturnOptionalCommitId, RPCPacketReturnSetOfCommitId,
        RPCPacketReturnVectorOfCommitData>("RemoteCommitDatabasing");
}

std::shared_ptr<RPCProtocol> RPCProtocol::makeRemoteDatabasing() {
    return makeTable<
        RPCPacketThrowError, RPCPacketReturnBlob, RPCPacketReturnBool, RPCPacketReturnInt64,
        RPCPacketReturnOptionalBlob, RPCPacketReturnOptionalString, RPCPacketReturnSetOfUUId, RPCPacketReturnString,
        RPCPacketReturnUUId, RPCPacketReturnVectorOfKey, RPCPacketReturnVectorOfString, RPCPacketReturnVoid,
        RPCPacketCallDatabases, RPCPacketCallSetDatabase, RPCPacketCallGetDatabase, RPCPacketCallBeginTransaction,
        RPCPacketCallCommit, RPCPacketCallRollback, RPCPacketCallInTransaction, RPCPacketCallDataVersion,
        RPCPacketCallPath, RPCPacketCallCodecName, RPCPacketCallDocumentation, RPCPacketCallUUId,
        RPCPacketCallDefinitions, RPCPacketCallDefinitionsHexDigest, RPCPacketCallExtendDefinitions,
        RPCPacketReturnDefinitions, RPCPacketReturnDefinitionsExtendInfo, RPCPacketCallBlob, RPCPacketCallBlobIds,
        RPCPacketCallBlobInfo, RPCPacketCallBlobInfos, RPCPacketCallBlobRead, RPCPacketCallBlobStatistics,
        RPCPacketCallBlobStreamClose, RPCPacketCallBlobStreamCreate, RPCPacketCallBlobStreamDelete,
        RPCPacketCallBlobStreamWrite, RPCPacketCallCreateBlobWithId, RPCPacketCallCreateZeroBlob, RPCPacketCallDelBlob,
        RPCPacketCallFreezeBlob, RPCPacketCallReadBlob, RPCPacketCallWriteBlob, RPCPacketReturnBlobInfo,
        RPCPacketReturnBlobStatistics, RPCPacketReturnSetOfBlobId, RPCPacketReturnVectorOfBlobInfo,
        RPCPacketCallDelInAttachment, RPCPacketCallGetInAttachment, RPCPacketCallHasInAttachment,
        RPCPacketCallKeysInAttachment, RPCPacketCallSetInAttachment>("RemoteDatabasing");
}

std::shared_ptr<RPCProtocol> RPCProtocol::makeRemoteService() {
    return makeTable<RPCPacketThrowError, RPCPacketCallService, RPCPacketReturnService, RPCPacketCallFunction,
                     RPCPacketReturnValue, RPCPacketReturnBool, RPCPacketReturnVoid, RPCPacketCallAttachmentFunction,
                     RPCPacketCallAttachmentGettingGet, RPCPacketCallAttachmentGettingHas,
                     RPCPacketCallAttachmentGettingKeys, RPCPacketCallAttachmentMutatingDiff,
                     RPCPacketCallAttachmentMutatingInsertInXArray, RPCPacketCallAttachmentMutatingRemoveInXArray,
                     RPCPacketCallAttachmentMutatingSet, RPCPacketCallAttachmentMutatingSubtractInMap,
                     RPCPacketCallAttachmentMutatingSubtractInSet, RPCPacketCallAttachmentMutatingUnionInMap,
                     RPCPacketCallAttachmentMutatingUnionInSet, RPCPacketAttachmentMutatingUpdate,
                     RPCPacketCallAttachmentMutatingUpdateInMap, RPCPacketCallAttachmentMutatingUpdateInXArray>(
        "RemoteService");
}

} // namespace Korvid
