// One client's request loop of the commit database server, and the handlers of the commit requests.
#include "Korvid_CommitDatabaseRemoteRPCSideServer.h"

#include "Korvid_BlobData.h"
#include "Korvid_BlobMemory.h"
#include "Korvid_Cancelation.h"
#include "Korvid_Codec.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_Definitions.h"
#include "Korvid_Logging.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCMessageErrors.h"
#include "Korvid_RPCMessageWriter.h"
#include "Korvid_RPCPacketCallDownloadData.h"
#include "Korvid_RPCPacketCallPing.h"
#include "Korvid_RPCPacketCallUploadData.h"
#include "Korvid_RPCPacketCommitCalls.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCProtocolErrors.h"
#include "Korvid_ServerFinishing.h"
#include "Korvid_Socket.h"
#include "Korvid_SQLiteErrors.h"

#include <cstdint>

namespace Korvid {

const std::string CommitDatabaseRemoteRPCSideServer::component = "Korvid.CommitDatabaseRemoteRPCSideServer";

CommitDatabaseRemoteRPCSideServer::CommitDatabaseRemoteRPCSideServer(std::shared_ptr<RPCConnection> connection,
                                                                     std::shared_ptr<CommitDatabasing> database,
                                                                     std::shared_ptr<Cancelation> cancelation,
                                                                     int32_t timeout)
    : CommitDatabaseRemoteRPCSideServer(std::move(connection), Opener(), std::move(cancelation), timeout) {
    _database = std::move(database);
}

CommitDatabaseRemoteRPCSideServer::CommitDatabaseRemoteRPCSideServer(std::shared_ptr<RPCConnection> connection,
                                                                     Opener opener,
                                                                     std::shared_ptr<Cancelation> cancelation,
                                                                     int32_t timeout)
    : _connection(std::move(connection)), _opener(std::move(opener)), _cancelation(std::move(cancelation)),
      _timeout(timeout),
      _storage(component, _connection->protocol(), [this]() -> CommitDatabasing& { return this->database(); }) {
    addHandlers();
}

std::shared_ptr<CommitDatabaseRemoteRPCSideServer>
CommitDatabaseRemoteRPCSideServer::make(std::shared_ptr<Socket> socket, std::shared_ptr<CommitDatabasing> database,
                                        std::shared_ptr<Cancelation> cancelation, int32_t timeout) {
    return std::make_shared<CommitDatabaseRemoteRPCSideServer>(connectionOver(std::move(socket)), std::move(database),
                                                               std::move(cancelation), timeout);
}

std::shared_ptr<CommitDatabaseRemoteRPCSideServer>
CommitDatabaseRemoteRPCSideServer::make(std::shared_ptr<Socket> socket, Opener opener,
                                        std::shared_ptr<Cancelation> cancelation, int32_t timeout) {
    return std::make_shared<CommitDatabaseRemoteRPCSideServer>(connectionOver(std::move(socket)), std::move(opener),
                                                               std::move(cancelation), timeout);
}

std::shared_ptr<RPCConnection> CommitDatabaseRemoteRPCSideServer::connectionOver(std::shared_ptr<Socket> socket) {
    Socket::blockSigPipe(true);
    socket->setNoDelay(true);
    return RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteCommitDatabasing());
}

bool CommitDatabaseRemoteRPCSideServer::isBusy(const Error& error) {
    return error.domain() == SQLiteErrors::domain &&
           error.code() == static_cast<int64_t>(SQLiteErrors::Code::databaseBusy);
}

CommitDatabasing& CommitDatabaseRemoteRPCSideServer::database() const {
    if (_database)
        return* _database;
    if (_openFailure)
        std::rethrow_exception(_openFailure);
    try {
        _database = _opener();
    } catch (const Error& error) {
        // A busy file may be free for the next request; any other failure stays.
        if (!isBusy(error))
            _openFailure = std::current_exception();
        throw;
    } catch (...) {
        _openFailure = std::current_exception();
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
    // A message that does not decode ends the loop, unanswered.
    const std::shared_ptr<RPCPacket> request = _connection->receivePacket(component, received);
    auto reply = RPCSideServerCall::guarded([&] { return _call(request); });
    uint64_t sent = 0;
    // A reply to a client that stopped reading ends when the server finishes.
    const ServerFinishing::Replying replying;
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
        logger->debug(_connection->traceLine(request, received, reply, sent));
    // A long read of many large replies never leaves the connection idle:
    // what one of them mapped is given back at once.
    if (received + sent >= kMappedExchange)
        releaseMappedPages();
    // The peer has been told why; it may connect again once the cause is gone.
    return !_openFailure;
}

void CommitDatabaseRemoteRPCSideServer::releaseMappedPages() {
    // Pages of the file that a read mapped count as the server's resident
    // memory as long as the connection lasts: after a large exchange they
    // are given back, and the next read maps what it needs.
    if (_database)
        _database->releaseMappedPages();
}

void CommitDatabaseRemoteRPCSideServer::serve(const std::shared_ptr<Logging>& logger) {
    while (serveOne(logger)) {
    }
}

std::shared_ptr<RPCPacket> CommitDatabaseRemoteRPCSideServer::_call(const std::shared_ptr<RPCPacket>& request) const {
    return _storage.answer(*request, "_call");
}

void CommitDatabaseRemoteRPCSideServer::addHandlers() {
    // The ping and the transfer tests need no database.
    _storage.on<RPCPacketCallPing>([](const RPCPacketCallPing&) {});
    _storage.on<RPCPacketCallUploadData>([](const RPCPacketCallUploadData&) {});
    _storage.on<RPCPacketCallDownloadData>([](const RPCPacketCallDownloadData& p) {
        Storage::checkReplySize(p.size(), kRPCReplyOptionalBlobLimit);
        return std::optional<Blob>(BlobMemory::zeroed(p.size()));
    });
    _storage.on<RPCPacketCallUnknownBlobIds>(
        [](CommitDatabasing& s, const RPCPacketCallUnknownBlobIds& p) { return s.unknownBlobIds(p.blobIds()); });
    _storage.on<RPCPacketCallCreateBlobs>([this](CommitDatabasing& s, const RPCPacketCallCreateBlobs& p) {
        // Every entry is checked before anything is stored.
        for (const auto& blobData : p.blobDatas()) {
            _storage.requirePresent(blobData != nullptr, "createBlobs");
            if (BlobId(blobData->blobLayout(), blobData->blob()) != blobData->blobId())
                throw _storage.contentMismatch("createBlobs", blobData->blobId());
        }
        return s.createBlobs(p.blobDatas());
    });
    _storage.on<RPCPacketCallBlobDatas>([this](CommitDatabasing& s, const RPCPacketCallBlobDatas& p) {
        // The reply's size follows from the stored sizes: one past the cap
        // is refused with the send's error before a byte of it is read. A
        // file tells the very rows blobDatas reads, reservations too; other
        // storages their frozen blobs, the send checking the rest.
        const auto sum = [](uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; };
        std::vector<std::shared_ptr<BlobData>> shapes;
        uint64_t bytes = 0;
        for (const auto& info : s.blobDatasInfos(p.blobIds())) {
            shapes.push_back(BlobData::make(info->blobId(), info->blobLayout(), Blob()));
            bytes = sum(bytes, info->size());
        }
        RPCMessageWriter::checkSize(
            sum(_connection->payloadSize(*RPCPacketReturnVectorOfBlobData::make(std::move(shapes))), bytes));
        return s.blobDatas(p.blobIds());
    });
    _storage.on<RPCPacketCallCommitIds>(
        [](CommitDatabasing& s, const RPCPacketCallCommitIds&) { return s.commitIds(); });
    _storage.on<RPCPacketCallHeadCommitIds>(
        [](CommitDatabasing& s, const RPCPacketCallHeadCommitIds&) { return s.headCommitIds(); });
    _storage.on<RPCPacketCallChildrenCommitIds>(
        [](CommitDatabasing& s, const RPCPacketCallChildrenCommitIds& p) { return s.childrenCommitIds(p.commitId()); });
    _storage.on<RPCPacketCallNephewCommitIds>(
        [](CommitDatabasing& s, const RPCPacketCallNephewCommitIds& p) { return s.nephewCommitIds(p.commitId()); });
    _storage.on<RPCPacketCallFirstCommitId>(
        [](CommitDatabasing& s, const RPCPacketCallFirstCommitId&) { return s.firstCommitId(); });
    _storage.on<RPCPacketCallLastCommitId>(
        [](CommitDatabasing& s, const RPCPacketCallLastCommitId&) { return s.lastCommitId(); });
    _storage.on<RPCPacketCallCommitExists>(
        [](CommitDatabasing& s, const RPCPacketCallCommitExists& p) { return s.commitExists(p.commitId()); });
    _storage.on<RPCPacketCallCommitHeader>(
        [](CommitDatabasing& s, const RPCPacketCallCommitHeader& p) { return s.commitHeader(p.commitId()); });
    _storage.on<RPCPacketCallCreateCommitData>([this](CommitDatabasing& s, const RPCPacketCallCreateCommitData& p) {
        const auto& commitData = p.commitData();
        _storage.requirePresent(commitData && commitData->header(), "createCommitData");
        // No peer stores a commit under an id that is not its content's. A
        // local store checks it itself, with the rest, before its write lock.
        if (dynamic_cast<CommitDatabaseSQLite*>(&s) == nullptr) {
            if (!_codec)
                _codec = Codec::check(s.codecName());
            const CommitId recomputed = Commit::commitId(commitData, _codec);
            if (recomputed != commitData->header()->commitId())
                throw CommitErrors::corruptedData(component, commitData->header()->commitId(), recomputed);
        }
        return s.createCommitData(commitData);
    });
    _storage.on<RPCPacketCallCommitData>(
        [](CommitDatabasing& s, const RPCPacketCallCommitData& p) { return s.commitData(p.commitId()); });
    _storage.on<RPCPacketCallCommitDatas>(
        [](CommitDatabasing& s, const RPCPacketCallCommitDatas& p) { return s.commitDatas(p.commitIds()); });
    _storage.on<RPCPacketCallCommitDataAll>(
        [](CommitDatabasing& s, const RPCPacketCallCommitDataAll&) { return s.commitDataAll(); });
    _storage.on<RPCPacketCallDeleteCommit>(
        [](CommitDatabasing& s, const RPCPacketCallDeleteCommit& p) { s.deleteCommit(p.commitId()); });
    _storage.on<RPCPacketCallResetCommits>(
        [](CommitDatabasing& s, const RPCPacketCallResetCommits&) { s.resetCommits(); });
    _storage.on<RPCPacketCallCommitSyncData>(
        [](CommitDatabasing& s, const RPCPacketCallCommitSyncData& p) { return s.syncData(p.commitIds()); });
}

} // namespace Korvid
