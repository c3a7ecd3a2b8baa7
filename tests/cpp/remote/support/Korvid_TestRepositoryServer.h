#pragma once

// A test double of the repository server that remote flat databases talk to:
// named flat databases behind "RemoteDatabasing", answered with the
// runtime's own reply builders. Requests of all connections take turns on
// one lock, since one database object serves them all.

#include "Korvid_Attachment.h"
#include "Korvid_Codec.h"
#include "Korvid_DatabaseRemoteErrors.h"
#include "Korvid_Databasing.h"
#include "Korvid_Definitions.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCSideServerStorage.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_RPCProtocolErrors.h"

#include "remote/support/Korvid_TestRPCServer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvidTest {

class TestRepositoryServer {
public:
    static inline const std::string component = "Korvid.TestRepositoryServer";

    TestRepositoryServer(std::shared_ptr<Korvid::Socket> listening, bool local,
                         std::map<std::string, std::shared_ptr<Korvid::Databasing>> databases)
        : _databases(std::move(databases)),
          _server(std::move(listening), local, &Korvid::RPCProtocol::makeRemoteDatabasing,
                  [this](Korvid::RPCConnection& connection) { serve(connection); }) {}

    TestRPCServer& server() { return _server; }
    // Every request kind served, in order, over all connections.
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }

private:
    struct Session {
        std::shared_ptr<Korvid::Databasing> database;
        std::shared_ptr<Korvid::Definitions> definitions;
        std::shared_ptr<Korvid::StreamCodecInstancing> codec;
        Korvid::RPCSideServerStorage<Korvid::Databasing> storage{component};
    };

    void serve(Korvid::RPCConnection& connection) {
        Session session;
        while (_server.nextRequest(connection)) {
            uint64_t size = 0;
            const auto request = connection.receivePacket(component, size);
            std::shared_ptr<Korvid::RPCPacket> reply;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _requests.push_back(request->name());
                reply = answer(session, request);
            }
            connection.sendReturn(reply);
        }
    }

    std::shared_ptr<Korvid::RPCPacket> answer(Session& session, const std::shared_ptr<Korvid::RPCPacket>& request) {
        using namespace Korvid;
        using Call = RPCSideServerCall;
        using Storage = RPCSideServerStorage<Databasing>;
        if (request->kind() == RPCPacketCallDatabases::packetKind)
            return Call::returnVectorOfString([&] {
                std::vector<std::string> names;
                for (const auto& entry : _databases)
                    names.push_back(entry.first);
                return names;
            });
        if (const auto* p = Storage::as<RPCPacketCallSetDatabase>(request))
            return Call::returnVoid([&] {
                const auto found = _databases.find(p->databaseName());
                if (found == _databases.end())
                    throw DatabaseRemoteErrors::notADatabaseName(component, "setDatabase", p->databaseName());
                session.database = found->second;
                session.definitions = session.database->definitions();
                session.codec = Codec::check(session.database->codecName());
            });
        if (!session.database)
            return Call::returnVoid([] { throw DatabaseRemoteErrors::noCurrentDatabase(component, "request"); });
        Databasing& database = *session.database;
        if (auto reply = session.storage.call(database, request)) {
            // A registry the session caches may have grown.
            if (request->kind() == RPCPacketCallExtendDefinitions::packetKind)
                session.definitions = database.definitions();
            return reply;
        }
        const Definitions& definitions = *session.definitions;
        if (const auto* p = Storage::as<RPCPacketCallDelBlob>(request))
            return Call::returnBool([&] { return database.delBlob(p->blobId()); });
        if (const auto* p = Storage::as<RPCPacketCallKeysInAttachment>(request))
            return Call::returnVectorOfKey([&] {
                std::vector<RPCKey> records;
                const auto keys = database.keys(definitions.checkAttachment(p->attachmentRuntimeId()));
                for (const auto& element : keys->elements()) {
                    const auto key = ValueKey::cast(element);
                    records.push_back({key->instanceId(), key->typeConcept()->runtimeId()});
                }
                return records;
            });
        if (const auto* p = Storage::as<RPCPacketCallHasInAttachment>(request))
            return Call::returnBool([&] {
                const auto attachment = attachmentOf(definitions, p->attachmentRuntimeId());
                return database.has(attachment, keyOf(definitions, *attachment, p->key()));
            });
        if (const auto* p = Storage::as<RPCPacketCallGetInAttachment>(request))
            return Call::returnOptionalBlob([&]() -> std::optional<Blob> {
                const auto attachment = attachmentOf(definitions, p->attachmentRuntimeId());
                const auto document = database.get(attachment, keyOf(definitions, *attachment, p->key()));
                if (document->isNil())
                    return std::nullopt;
                return ValueEncoder::encode(document->held(), session.codec);
            });
        if (const auto* p = Storage::as<RPCPacketCallSetInAttachment>(request))
            return Call::returnBool([&] {
                const auto attachment = attachmentOf(definitions, p->attachmentRuntimeId());
                const auto document = ValueDecoder::decode(p->data(), session.codec, attachment->documentType(),
                                                           session.definitions, false);
                return database.set(attachment, keyOf(definitions, *attachment, p->key()), document);
            });
        if (const auto* p = Storage::as<RPCPacketCallDelInAttachment>(request))
            return Call::returnBool([&] {
                const auto attachment = attachmentOf(definitions, p->attachmentRuntimeId());
                return database.del(attachment, keyOf(definitions, *attachment, p->key()));
            });
        return RPCPacketThrowError::make(RPCProtocolErrors::unknownPacketId(component, "answer", request->kind()));
    }

    static std::shared_ptr<Korvid::Attachment> attachmentOf(const Korvid::Definitions& definitions,
                                                            const Korvid::UUId& id) {
        return definitions.checkAttachment(id);
    }

    static std::shared_ptr<Korvid::ValueKey> keyOf(const Korvid::Definitions& definitions,
                                                   const Korvid::Attachment& attachment, const Korvid::RPCKey& record) {
        return Korvid::ValueKey::make(attachment.typeKey(), definitions.checkConcept(record.conceptRuntimeId),
                                      record.instanceId);
    }

    std::map<std::string, std::shared_ptr<Korvid::Databasing>> _databases;
    std::mutex _mutex;
    std::vector<std::string> _requests;
    TestRPCServer _server;
};

} // namespace KorvidTest
