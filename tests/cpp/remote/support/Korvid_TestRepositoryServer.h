/*
 * Each connection runs `serve` on its own thread with a Session that remembers the database the
 * client selected. A request is received, logged and answered through the session's storage
 * handlers, and the reply is sent back on the same connection. A client has to select a database
 * by name before requests that work on one; until then the session's database lookup throws. The
 * databases, the request log and the lock are shared by all sessions.
 */
#pragma once

// A test double of the repository server that remote flat databases talk to:
// named flat databases behind "RemoteDatabasing", answered by the runtime's
// own storage handlers and handlers of its own. Requests of all connections take turns on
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
    // Names this server in the errors it throws and in the packets it receives.
    static inline const std::string component = "Korvid.TestRepositoryServer";

    // The protocol maker is passed as a function and called once per connection, so sessions don't
    // share a protocol. The session callback captures `this`, so the object must stay where it was
    // built.
    TestRepositoryServer(std::shared_ptr<Korvid::Socket> listening, bool local,
                         std::map<std::string, std::shared_ptr<Korvid::Databasing>> databases)
        : _databases(std::move(databases)),
          _server(std::move(listening), local, &Korvid::RPCProtocol::makeRemoteDatabasing,
                  [this](Korvid::RPCConnection& connection) { serve(connection); }) {}

    // Gives tests the address to connect to, the session count and `stop`.
    TestRPCServer& server() { return _server; }
    // Every request kind served, in order, over all connections.
    std::vector<std::string> requests() {
        // Returns a copy made under the lock, since sessions may still be appending.
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }

private:
    // One connection's selected database, and the handlers of its protocol.
    struct Session {
        // The lambda captures this Session and reads `database` on each call, so a later selection
        // takes effect without rebuilding the storage. The Session must therefore not be copied or
        // moved; `serve` keeps it as a local.
        Session(TestRepositoryServer& server, const std::shared_ptr<Korvid::RPCProtocol>& protocol)
            : storage(component, protocol, [this]() -> Korvid::Databasing& {
                  if (!database)
                      throw Korvid::DatabaseRemoteErrors::noCurrentDatabase(component, "request");
                  return *database;
              }) {
            // Runs in the constructor body, when `storage` already exists to take the handlers.
            server.addHandlers(*this);
        }

        // Null until a database is selected; the handler for that sets this, `definitions` and
        // `codec` together.
        std::shared_ptr<Korvid::Databasing> database;
        std::shared_ptr<Korvid::Definitions> definitions;
        std::shared_ptr<Korvid::StreamCodecInstancing> codec;
        Korvid::RPCSideServerStorage<Korvid::Databasing> storage;
    };

    // Ends when the peer closes or the server stops. A std::exception that leaves it ends this
    // connection only: the session thread catches it and closes the socket.
    void serve(Korvid::RPCConnection& connection) {
        Session session(*this, connection.protocol());
        while (_server.nextRequest(connection)) {
            uint64_t size = 0;
            const auto request = connection.receivePacket(component, size);
            std::shared_ptr<Korvid::RPCPacket> reply;
            {
                // Taken after the packet has arrived, so a session waiting for its client holds up
                // no other.
                std::lock_guard<std::mutex> lock(_mutex);
                // Logged before the answer, so a request whose handler throws is listed too.
                _requests.push_back(request->name());
                reply = session.storage.answer(*request, "answer");
                // A registry the session caches may have grown.
                if (request->kind() == Korvid::RPCPacketCallExtendDefinitions::packetKind && session.database)
                    session.definitions = session.database->definitions();
            }
            // Sent after the lock is released, so a client slow to read does not block the other
            // sessions.
            connection.sendReturn(reply);
        }
    }

    // The handlers keep a reference to `session`, which is sound because they live in its own
    // storage.
    void addHandlers(Session& session) {
        using namespace Korvid;
        auto& storage = session.storage;
        // Needs no selected database. Names come out in the map's ascending order: databases "b"
        // and "a" give "a", "b".
        storage.on<RPCPacketCallDatabases>([this](const RPCPacketCallDatabases&) {
            std::vector<std::string> names;
            for (const auto& entry : _databases)
                names.push_back(entry.first);
            return names;
        });
        storage.on<RPCPacketCallSetDatabase>([this, &session](const RPCPacketCallSetDatabase& p) {
            const auto found = _databases.find(p.databaseName());
            // Thrown before a field is changed, so an unknown name leaves the earlier selection in
            // place.
            if (found == _databases.end())
                throw DatabaseRemoteErrors::notADatabaseName(component, "setDatabase", p.databaseName());
            session.database = found->second;
            session.definitions = session.database->definitions();
            // The database's own codec is used for documents both ways: get encodes with it and
            // set decodes with it.
            session.codec = Codec::check(session.database->codecName());
        });
        storage.on<RPCPacketCallDelBlob>(
            [](Databasing& d, const RPCPacketCallDelBlob& p) { return d.delBlob(p.blobId()); });
        storage.on<RPCPacketCallKeysInAttachment>([&session](Databasing& d, const RPCPacketCallKeysInAttachment& p) {
            std::vector<RPCKey> records;
            const auto keys = d.keys(session.definitions->checkAttachment(p.attachmentRuntimeId()));
            for (const auto& element : keys->elements()) {
                const auto key = ValueKey::cast(element);
                // A key travels as its instance id and its concept's runtime id; keyOf rebuilds a
                // key from the same pair.
                records.push_back({key->instanceId(), key->typeConcept()->runtimeId()});
            }
            return records;
        });
        storage.on<RPCPacketCallHasInAttachment>([&session](Databasing& d, const RPCPacketCallHasInAttachment& p) {
            const auto attachment = attachmentOf(*session.definitions, p.attachmentRuntimeId());
            return d.has(attachment, keyOf(*session.definitions, *attachment, p.key()));
        });
        // The return type is spelled out because the two returns, nullopt and a blob, would
        // otherwise deduce different types.
        storage.on<RPCPacketCallGetInAttachment>(
            [&session](Databasing& d, const RPCPacketCallGetInAttachment& p) -> std::optional<Blob> {
                const auto attachment = attachmentOf(*session.definitions, p.attachmentRuntimeId());
                const auto document = d.get(attachment, keyOf(*session.definitions, *attachment, p.key()));
                // A missing document is answered with no blob, which the client can tell from an
                // encoded one.
                if (document->isNil())
                    return std::nullopt;
                return ValueEncoder::encode(document->held(), session.codec);
            });
        storage.on<RPCPacketCallSetInAttachment>([&session](Databasing& d, const RPCPacketCallSetInAttachment& p) {
            // Looked up first, because the bytes can only be decoded with the attachment's
            // document type.
            const auto attachment = attachmentOf(*session.definitions, p.attachmentRuntimeId());
            const auto document =
                ValueDecoder::decode(p.data(), session.codec, attachment->documentType(), session.definitions, false);
            return d.set(attachment, keyOf(*session.definitions, *attachment, p.key()), document);
        });
        storage.on<RPCPacketCallDelInAttachment>([&session](Databasing& d, const RPCPacketCallDelInAttachment& p) {
            const auto attachment = attachmentOf(*session.definitions, p.attachmentRuntimeId());
            return d.del(attachment, keyOf(*session.definitions, *attachment, p.key()));
        });
    }

    static std::shared_ptr<Korvid::Attachment> attachmentOf(const Korvid::Definitions& definitions,
                                                            const Korvid::UUId& id) {
        return definitions.checkAttachment(id);
    }

    // The key type comes from the attachment but the concept from the record, looked up in the
    // session's definitions.
    static std::shared_ptr<Korvid::ValueKey> keyOf(const Korvid::Definitions& definitions,
                                                   const Korvid::Attachment& attachment, const Korvid::RPCKey& record) {
        return Korvid::ValueKey::make(attachment.typeKey(), definitions.checkConcept(record.conceptRuntimeId),
                                      record.instanceId);
    }

    // Not changed after construction. Two sessions that select the same name work on the same
    // object, so handlers need the lock.
    std::map<std::string, std::shared_ptr<Korvid::Databasing>> _databases;
    std::mutex _mutex;
    std::vector<std::string> _requests;
    // Declared last on purpose: its constructor starts the accept thread, which may use the
    // members above at once, and it is destroyed first, joining its threads while they still
    // exist.
    TestRPCServer _server;
};

} // namespace KorvidTest
