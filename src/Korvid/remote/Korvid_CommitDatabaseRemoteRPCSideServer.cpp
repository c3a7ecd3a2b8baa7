#include "Korvid_CommitDatabaseRemoteRPCSideServer.h"

#include "Korvid_BlobData.h"
#include "Korvid_Cancelation.h"
#include "Korvid_Codec.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_Definitions.h"
#include "Korvid_Logging.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCMessageErrors.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCProtocolErrors.h"
#include "Korvid_Socket.h"
#include "Korvid_SQLiteErrors.h"

namespace Korvid {

const std::string CommitDatabaseRemoteRPCSideServer::component = "Korvid.CommitDatabaseRemoteRPCSideServer";

CommitDatabaseRemoteRPCSideServer::CommitDatabaseRemoteRPCSideServer(std::shared_ptr<RPCConnection> connection,
                                                                     std::shared_ptr<CommitDatabasing> database,
                                                                     std::shared_ptr<Cancelation> cancelation,
                                                                     int32_t timeout)
    : _connection(std::move(connection)), _database(std::move(database)), _cancelation(std::move(cancelation)),
      _timeout(timeout), _storage(component) {}

CommitDatabaseRemoteRPCSideServer::CommitDatabaseRemoteRPCSideServer(std::shared_ptr<RPCConnection> connection,
                                                                     Opener opener,
                                                                     std::shared_ptr<Cancelation> cancelation,
                                                                     int32_t timeout)
    : _connection(std::move(connection)), _opener(std::move(opener)), _cancelation(std::move(cancelation)),
      _timeout(timeout), _storage(component) {}

std::shared_ptr<CommitDatabaseRemoteRPCSideServer>
CommitDatabaseRemoteRPCSideServer::make(std::shared_ptr<Socket> socket, std::shared_ptr<CommitDatabasing> database,
                                        std::shared_ptr<Cancelation> cancelation, int32_t timeout) {
    return make(
        std::move(socket), [database = std::move(database)] { return database; }, std::move(cancelation), timeout);
}

std::shared_ptr<CommitDatabaseRemoteRPCSideServer>
CommitDatabaseRemoteRPCSideServer::make(std::shared_ptr<Socket> socket, Opener opener,
                                        std::shared_ptr<Cancelation> cancelation, int32_t timeout) {
    Socket::blockSigPipe(true);
    socket->setNoDelay(true);
    auto connection = RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteCommitDatabasing());
    return std::make_shared<CommitDatabaseRemoteRPCSideServer>(std::move(connection), std::move(opener),
                                                               std::move(cancelation), timeout);
}

bool CommitDatabaseRemoteRPCSideServer::isBusy(const Error& error) {
    return error.domain() == SQLiteErrors::domain &&
           error.code() == static_cast<int64_t>(SQLiteErrors::Code::databaseBusy);
}

CommitDatabasing& CommitDatabaseRemoteRPCSideServer::database() const {
    if (_database)
        return* _database;
    try {
        _database = _opener();
    } catch (const Error& error) {
        // A busy file may be free for the next request; any other failure stays.
        if (!isBusy(error))
            _unopenable = true;
        throw;
    } catch (...) {
        _unopenable = true;
        throw;
    }
    return* _database;
}

int CommitDatabaseRemoteRPCSideServer::waitRequest(const std::shared_ptr<Cancelation>& cancelation, int32_t timeout) {
    if (cancelation && cancelation->requested())
        return Stop;
    if (timeout <= 0)
        return _connection->receiveMessage() ? Request : Stop;
    switch (_connection->pollMessage(timeout)) {
    case RPCPollResult::Ready:
        return Request;
    case RPCPollResult::Timeout:
        return TimedOut;
    default:
        return Stop;
    }
}

bool CommitDatabaseRemoteRPCSideServer::serveOne(const std::shared_ptr<Logging>& logger) {
    const int waited = waitRequest(_cancelation, _timeout);
    if (waited == Stop)
        return false;
    if (waited == TimedOut)
        return true;
    uint64_t received = 0;
    std::shared_ptr<RPCPacket> request;
    // A whole message is answered, also when it does not decode.
    auto reply = RPCSideServerCall::guarded([&] {
        request = _connection->receivePacket(component, received);
        return _call(request);
    });
    uint64_t sent = 0;
    try {
        sent = _connection->sendReturn(reply);
    } catch (const Error& error) {
        // A reply too large for a message is refused before a byte of it
        // is sent: the client is told why instead.
        if (error.domain() != RPCMessageErrors::domain)
            throw;
        reply = RPCPacketThrowError::make(error);
        sent = _connection->sendReturn(reply);
    }
    if (logger)
        logger->debug(_connection->traceLine(request ? request : reply, received, reply, sent));
    return !_unopenable;
}

void CommitDatabaseRemoteRPCSideServer::serve(const std::shared_ptr<Logging>& logger) {
    while (serveOne(logger)) {
    }
}

std::shared_ptr<RPCPacket> CommitDatabaseRemoteRPCSideServer::_call(const std::shared_ptr<RPCPacket>& request) const {
    using Call = RPCSideServerCall;
    using Storage = RPCSideServerStorage<CommitDatabasing>;
    if (auto reply = Storage::callWithoutStorage(request))
        return reply;
    CommitDatabasing* opened = nullptr;
    if (auto failure = Call::guarded([&]() -> Call::Reply {
            opened = &this->database();
            return nullptr;
        }))
        return failure;
    CommitDatabasing& database = *opened;
    if (auto reply = _storage.call(database, request))
        return reply;
    const UUId& kind = request->kind();
    if (const auto* p = Storage::as<RPCPacketCallUnknownBlobIds>(request))
        return Call::returnSetOfBlobId([&] { return database.unknownBlobIds(p->blobIds()); });
    if (const auto* p = Storage::as<RPCPacketCallCreateBlobs>(request))
        return Call::returnSetOfBlobId([&] {
            // Every entry is checked before anything is stored.
            for (const auto& blobData : p->blobDatas()) {
                _storage.requirePresent(blobData != nullptr, "createBlobs");
                if (BlobId(blobData->blobLayout(), blobData->blob()) != blobData->blobId())
                    throw _storage.contentMismatch("createBlobs", blobData->blobId());
            }
            return database.createBlobs(p->blobDatas());
        });
    if (const auto* p = Storage::as<RPCPacketCallBlobDatas>(request))
        return Call::returnVectorOfBlobData([&] { return database.blobDatas(p->blobIds()); });
    if (kind == RPCPacketCallCommitIds::packetKind)
        return Call::returnSetOfCommitId([&] { return database.commitIds(); });
    if (kind == RPCPacketCallHeadCommitIds::packetKind)
        return Call::returnSetOfCommitId([&] { return database.headCommitIds(); });
    if (const auto* p = Storage::as<RPCPacketCallChildrenCommitIds>(request))
        return Call::returnSetOfCommitId([&] { return database.childrenCommitIds(p->commitId()); });
    if (const auto* p = Storage::as<RPCPacketCallNephewCommitIds>(request))
        return Call::returnSetOfCommitId([&] { return database.nephewCommitIds(p->commitId()); });
    if (kind == RPCPacketCallFirstCommitId::packetKind)
        return Call::returnOptionalCommitId([&] { return database.firstCommitId(); });
    if (kind == RPCPacketCallLastCommitId::packetKind)
        return Call::returnOptionalCommitId([&] { return database.lastCommitId(); });
    if (const auto* p = Storage::as<RPCPacketCallCommitExists>(request))
        return Call::returnBool([&] { return database.commitExists(p->commitId()); });
    if (const auto* p = Storage::as<RPCPacketCallCommitHeader>(request))
        return Call::returnCommitHeader([&] { return database.commitHeader(p->commitId()); });
    if (const auto* p = Storage::as<RPCPacketCallCreateCommitData>(request))
        return Call::returnBool([&] {
            const auto& commitData = p->commitData();
            _storage.requirePresent(commitData && commitData->header(), "createCommitData");
            // No peer stores a commit under an id that is not its content's.
            if (!_codec)
                _codec = Codec::check(database.codecName());
            const CommitId recomputed = Commit::commitId(*commitData, _codec);
            if (recomputed != commitData->header()->commitId())
                throw CommitErrors::corruptedData(component, commitData->header()->commitId(), recomputed);
            return database.createCommitData(commitData);
        });
    if (const auto* p = Storage::as<RPCPacketCallCommitData>(request))
        return Call::returnCommitData([&] { return database.commitData(p->commitId()); });
    if (const auto* p = Storage::as<RPCPacketCallCommitDatas>(request))
        return Call::returnVectorOfCommitData([&] { return database.commitDatas(p->commitIds()); });
    if (kind == RPCPacketCallCommitDataAll::packetKind)
        return Call::returnVectorOfCommitData([&] { return database.commitDataAll(); });
    if (const auto* p = Storage::as<RPCPacketCallDeleteCommit>(request))
        return Call::returnVoid([&] { database.deleteCommit(p->commitId()); });
    if (kind == RPCPacketCallResetCommits::packetKind)
        return Call::returnVoid([&] { database.resetCommits(); });
    if (const auto* p = Storage::as<RPCPacketCallCommitSyncData>(request))
        return Call::returnCommitSyncData([&] { return database.syncData(p->commitIds()); });
    return RPCPacketThrowError::make(RPCProtocolErrors::unknownPacketId(component, "_call", kind));
}

} // namespace Korvid
