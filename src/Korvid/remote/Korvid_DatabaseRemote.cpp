// The remote flat database: the document operations and the cached definitions over the shared storage client.
#include "Korvid_DatabaseRemote.h"

#include "Korvid_Attachment.h"
#include "Korvid_BlobId.h"
#include "Korvid_Codec.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_DatabaseRemoteErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RemoteClientSocket.h"
#include "Korvid_Socket.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"

namespace Korvid {

namespace {

const std::string kKeyComponentInDatabaseRemote = "Korvid.Key";

RPCKey keyRecord(const std::shared_ptr<ValueKey>& key) { return {key->instanceId(), key->typeConcept()->runtimeId()}; }

// A failing open drops the object, which closes the connection.
std::shared_ptr<DatabaseRemote> opened(std::shared_ptr<DatabaseRemote> remote, const std::string& database) {
    remote->open(database);
    return remote;
}

} // namespace

const std::string DatabaseRemote::component = "Korvid.DatabaseRemoteRPCSideClient";

DatabaseRemote::DatabaseRemote(std::shared_ptr<Socket> socket)
    : RPCSideClientStorage(RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteDatabasing()), component) {}

DatabaseRemote::~DatabaseRemote() {
    _codec.reset();
    _definitions.reset();
}

std::shared_ptr<DatabaseRemote> DatabaseRemote::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<DatabaseRemote>(std::move(socket));
}

std::shared_ptr<DatabaseRemote> DatabaseRemote::connect(const std::string& database, const std::string& host,
                                                        const std::string& service) {
    return opened(make(RemoteClientSocket::connect(host, service)), database);
}

std::shared_ptr<DatabaseRemote> DatabaseRemote::connectLocal(const std::string& database, const std::string& path) {
    return opened(make(RemoteClientSocket::connectLocal(path)), database);
}

std::vector<std::string> DatabaseRemote::databases(const std::string& host, const std::string& service) {
    return make(RemoteClientSocket::connect(host, service))->databases();
}

std::vector<std::string> DatabaseRemote::databasesLocal(const std::string& path) {
    return make(RemoteClientSocket::connectLocal(path))->databases();
}

void DatabaseRemote::open(const std::string& name) {
    call<RPCPacketCallSetDatabase>(std::string(name));
    _definitions = RPCSideClientStorage::definitions();
    _codec = Codec::check(RPCSideClientStorage::codecName());
}

std::vector<std::string> DatabaseRemote::databases() { return call<RPCPacketCallDatabases>(); }

const Definitions& DatabaseRemote::current(const std::string& context) const {
    if (!_definitions || !_codec)
        throw DatabaseRemoteErrors::noCurrentDatabase(component, context);
    return *_definitions;
}

std::shared_ptr<Definitions> DatabaseRemote::definitions() {
    if (!_definitions)
        throw DatabaseRemoteErrors::noCurrentDatabase(component, "definitions");
    return _definitions;
}

std::string DatabaseRemote::definitionsHexDigest() {
    if (!_definitions)
        throw DatabaseRemoteErrors::noCurrentDatabase(component, "definitionsHexDigest");
    return _definitions->hexDigest();
}

bool DatabaseRemote::delBlob(const BlobId& blobId) { return call<RPCPacketCallDelBlob>(blobId); }

void DatabaseRemote::checkDocument(const std::string& context, const std::shared_ptr<Attachment>& attachment,
                                   const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>* value) const {
    if (!attachment || !key || (value != nullptr && !*value))
        throw ContainerErrors::unexpectedNullValue(component, context);
    current(context).requireAttachment(component, context, attachment->runtimeId());
    key->checkType(component, context, *attachment->typeKey());
    if (value != nullptr)
        (*value)->checkType(component, context, *attachment->documentType());
    if (!key->instanceId().isValid())
        throw KeyErrors::invalidInstanceId(component, context);
}

std::shared_ptr<ValueSet> DatabaseRemote::keys(const std::shared_ptr<Attachment>& attachment) {
    if (!attachment)
        throw ContainerErrors::unexpectedNullValue(component, "keys");
    const Definitions& definitions = current("keys");
    definitions.checkAttachment(attachment->runtimeId());
    const std::vector<RPCKey> records = call<RPCPacketCallKeysInAttachment>(attachment->runtimeId());
    auto found = ValueSet::make(attachment->keysType());
    for (const RPCKey& record : records) {
        auto conceptType = definitions.checkConcept(record.conceptRuntimeId);
        ValueKey::checkConcept(kKeyComponentInDatabaseRemote, attachment->typeKey(), conceptType);
        found->add(ValueKey::make(attachment->typeKey(), std::move(conceptType), record.instanceId));
    }
    return found;
}

bool DatabaseRemote::has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
    checkDocument("has", attachment, key, nullptr);
    return call<RPCPacketCallHasInAttachment>(attachment->runtimeId(), keyRecord(key));
}

std::shared_ptr<ValueOptional> DatabaseRemote::get(const std::shared_ptr<Attachment>& attachment,
                                                   const std::shared_ptr<ValueKey>& key) {
    checkDocument("get", attachment, key, nullptr);
    const std::optional<Blob> bytes = call<RPCPacketCallGetInAttachment>(attachment->runtimeId(), keyRecord(key));
    if (!bytes)
        return ValueOptional::make(attachment->optionalDocumentType());
    return ValueOptional::make(attachment->optionalDocumentType(),
                               ValueDecoder::decode(*bytes, _codec, attachment->documentType(), _definitions, false));
}

bool DatabaseRemote::set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                         const std::shared_ptr<Value>& value) {
    checkDocument("set", attachment, key, &value);
    for (const BlobId& blobId : BlobId::collectFromValue(value))
        if (!blobInfo(blobId))
            throw DatabaseErrors::missingBlob(component, blobId);
    return call<RPCPacketCallSetInAttachment>(attachment->runtimeId(), keyRecord(key),
                                              ValueEncoder::encode(value, _codec));
}

bool DatabaseRemote::del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
    checkDocument("del", attachment, key, nullptr);
    return call<RPCPacketCallDelInAttachment>(attachment->runtimeId(), keyRecord(key));
}

} // namespace Korvid
