// One accepted client of the commit database server: its loop, its log lines, its close.
#include "Korvid_CommitDatabaseRemoteRPCClientHandler.h"

#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabaseRemoteRPCSideServer.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_Logging.h"
#include "Korvid_ServerFinishing.h"
#include "Korvid_Socket.h"
#include "Korvid_WaitInterruption.h"

#include <exception>

namespace Korvid {

CommitDatabaseRemoteRPCClientHandler::CommitDatabaseRemoteRPCClientHandler(
    std::shared_ptr<Socket> socket, std::shared_ptr<CommitDatabaseRemoteRPCSideServer> sideServer, std::string peerName)
    : _socket(std::move(socket)), _sideServer(std::move(sideServer)), _peerName(std::move(peerName)) {}

namespace {

// The peer's name first, then the side server over the same socket.
template <class Database>
std::shared_ptr<CommitDatabaseRemoteRPCClientHandler> handlerOf(std::shared_ptr<Socket> socket, Database database,
                                                                std::shared_ptr<Cancelation> cancelation,
                                                                int32_t timeout) {
    std::string peerName = socket->peername();
    auto sideServer =
        CommitDatabaseRemoteRPCSideServer::make(socket, std::move(database), std::move(cancelation), timeout);
    return std::make_shared<CommitDatabaseRemoteRPCClientHandler>(std::move(socket), std::move(sideServer),
                                                                  std::move(peerName));
}

} // namespace

std::shared_ptr<CommitDatabaseRemoteRPCClientHandler>
CommitDatabaseRemoteRPCClientHandler::make(std::shared_ptr<Socket> socket, std::shared_ptr<CommitDatabasing> database,
                                           std::shared_ptr<Cancelation> cancelation, int32_t timeout) {
    return handlerOf(std::move(socket), std::move(database), std::move(cancelation), timeout);
}

std::shared_ptr<CommitDatabaseRemoteRPCClientHandler>
CommitDatabaseRemoteRPCClientHandler::make(std::shared_ptr<Socket> socket,
                                           std::function<std::shared_ptr<CommitDatabasing>()> open,
                                           std::shared_ptr<Cancelation> cancelation, int32_t timeout) {
    return handlerOf(std::move(socket), CommitDatabaseRemoteRPCSideServer::Opener(std::move(open)),
                     std::move(cancelation), timeout);
}

void CommitDatabaseRemoteRPCClientHandler::log(const std::string& message,
                                               const std::shared_ptr<Logging>& logger) const {
    if (logger)
        logger->info("[" + _peerName + "]:" + message);
}

void CommitDatabaseRemoteRPCClientHandler::run(const std::shared_ptr<Logging>& logger) {
    log("Loop Started", logger);
    // Why a client was dropped is worth a line of its own.
    auto dropped = [&](const std::string& text) {
        try {
            if (logger)
                logger->warning("[" + _peerName + "]:" + text);
        } catch (...) {
        }
    };
    try {
        _sideServer->serve(logger);
    } catch (const std::exception& exception) {
        dropped(exception.what());
    } catch (const WaitInterruption& stop) {
        // A reply to a client that stopped reading, ended by the server's
        // finish, or a wait its thread's own check stopped.
        dropped((ServerFinishing::finishing() ? "Stopped by finish: " : "Stopped: ") + std::string(stop.what()));
    } catch (...) {
        dropped("unknown exception");
    }
    cleanup(logger);
    try {
        log("Loop Ended", logger);
    } catch (...) {
    }
}

void CommitDatabaseRemoteRPCClientHandler::cleanup(const std::shared_ptr<Logging>& logger) {
    try {
        _socket->close();
    } catch (const std::exception& exception) {
        try {
            log(std::string("Error while cleaning up: ") + exception.what(), logger);
        } catch (...) {
        }
    }
}

} // namespace Korvid
