// The flat database side client: the document operations and the cached definitions over the shared storage client.
#include "Korvid_DatabaseRemoteRPCSideClient.h"

#include "Korvid_Attachment.h"
#include "Korvid_BlobId.h"
#include "Korvid_Codec.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_DatabaseRemoteErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketCallDatabases.h"
#include "Korvid_RPCPacketCallDelBlob.h"
#include "Korvid_RPCPacketCallDelInAttachment.h"
#include "Korvid_RPCPacketCallGetInAttachment.h"
#include "Korvid_RPCPacketCallHasInAttachment.h"
#include "Korvid_RPCPacketCallKeysInAttachment.h"
#include "Korvid_RPCPacketCallSetDatabase.h"
#include "Korvid_RPCPacketCallSetInAttachment.h"
#include "Korvid_RPCProtocol.h"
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

const std::string kKeyComponentInDatabaseRemoteRPCSideClient = "Korvid.Key";

RPCKey keyRecord(const std::shared_ptr<ValueKey>& key) { return {key->instanceId(), key->typeConcept()->runtimeId()}; }

} // namespace

const std::string DatabaseRemoteRPCSideClient::component = "Korvid.DatabaseRemoteRPCSideClient";

DatabaseRemoteRPCSideClient::DatabaseRemoteRPCSideClient(std::shared_ptr<Socket> socket)
    : RPCSideClientStorage(RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteDatabasing()), component) {}

DatabaseRemoteRPCSideClient::~DatabaseRemoteRPCSideClient() {
    _codec.reset();
    _definitions.reset();
}

std::shared_ptr<DatabaseRemoteRPCSideClient> DatabaseRemoteRPCSideClient::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<DatabaseRemoteRPCSideClient>(std::move(socket));
}

void DatabaseRemoteRPCSideClient::requireOpen() {
    if (isClosed())
        throw GeneralErrors::error(component, "The connection to the server is closed.");
}

void DatabaseRemoteRPCSideClient::open(const std::string& name) {
    requireOpen();
    call<RPCPacketCallSetDatabase>(std::string(name));
    _definitions = RPCSideClientStorage::definitions();
    _codec = Codec::check(RPCSideClientStorage::codecName());
}

std::vector<std::string> DatabaseRemoteRPCSideClient::databases() {
    requireOpen();
    return call<RPCPacketCallDatabases>();
}

const Definitions& DatabaseRemoteRPCSideClient::current(const std::string& context) const {
    if (!_definitions || !_codec)
        throw DatabaseRemoteErrors::noCurrentDatabase(component, context);
    return *_definitions;
}

std::shared_ptr<Definitions> DatabaseRemoteRPCSideClient::definitions() {
    if (!_definitions)
        throw DatabaseRemoteErrors::noCurrentDatabase(component, "definitions");
    return _definitions;
}

std::string DatabaseRemoteRPCSideClient::definitionsHexDigest() {
    if (!_definitions)
        throw DatabaseRemoteErrors::noCurrentDatabase(component, "definitionsHexDigest");
    return _definitions->hexDigest();
}

bool DatabaseRemoteRPCSideClient::delBlob(const BlobId& blobId) {
    requireOpen();
    return call<RPCPacketCallDelBlob>(blobId);
}

void DatabaseRemoteRPCSideClient::checkDocument(const std::string& context,
                                                const std::shared_ptr<Attachment>& attachment,
                                                const std::shared_ptr<ValueKey>& key,
                                                const std::shared_ptr<Value>* value) const {
    if (!attachment || !key || (value != nullptr && !*value))
        throw ContainerErrors::unexpectedNullValue(component, context);
    current(context).requireAttachment(component, context, attachment->runtimeId());
    key->checkType(component, context, *attachment->typeKey());
    if (value != nullptr)
        (*value)->checkType(component, context, *attachment->documentType());
    if (!key->instanceId().isValid())
        throw KeyErrors::invalidInstanceId(component, context);
}

std::shared_ptr<ValueSet> DatabaseRemoteRPCSideClient::keys(const std::shared_ptr<Attachment>& attachment) {
    if (!attachment)
        throw ContainerErrors::unexpectedNullValue(component, "keys");
    const Definitions& definitions = current("keys");
    definitions.checkAttachment(attachment->runtimeId());
    requireOpen();
    const std::vector<RPCKey> records = call<RPCPacketCallKeysInAttachment>(attachment->runtimeId());
    auto found = ValueSet::make(attachment->keysType());
    for (const RPCKey& record : records) {
        auto conceptType = definitions.checkConcept(record.conceptRuntimeId);
        ValueKey::checkConcept(kKeyComponentInDatabaseRemoteRPCSideClient, attachment->typeKey(), conceptType);
        found->add(ValueKey::make(attachment->typeKey(), std::move(conceptType), record.instanceId));
    }
    return found;
}

bool DatabaseRemoteRPCSideClient::has(const std::shared_ptr<Attachment>& attachment,
                                      const std::shared_ptr<ValueKey>& key) {
    checkDocument("has", attachment, key, nullptr);
    requireOpen();
    return call<RPCPacketCallHasInAttachment>(attachment->runtimeId(), keyRecord(key));
}

std::shared_ptr<ValueOptional> DatabaseRemoteRPCSideClient::get(const std::shared_ptr<Attachment>& attachment,
                                                                const std::shared_ptr<ValueKey>& key) {
    checkDocument("get", attachment, key, nullptr);
    requireOpen();
    const std::optional<Blob> bytes = call<RPCPacketCallGetInAttachment>(attachment->runtimeId(), keyRecord(key));
    if (!bytes)
        return ValueOptional::make(attachment->optionalDocumentType());
    return ValueOptional::make(attachment->optionalDocumentType(),
                               ValueDecoder::decode(*bytes, _codec, attachment->documentType(), _definitions, false));
}

bool DatabaseRemoteRPCSideClient::set(const std::shared_ptr<Attachment>& attachment,
                                      const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>& value) {
    checkDocument("set", attachment, key, &value);
    requireOpen();
    for (const BlobId& blobId : BlobId::collectFromValue(value))
        if (!blobInfo(blobId))
            throw DatabaseErrors::missingBlob(component, blobId);
    return call<RPCPacketCallSetInAttachment>(attachment->runtimeId(), keyRecord(key),
                                              ValueEncoder::encode(value, _codec));
}

bool DatabaseRemoteRPCSideClient::del(const std::shared_ptr<Attachment>& attachment,
                                      const std::shared_ptr<ValueKey>& key) {
    checkDocument("del", attachment, key, nullptr);
    requireOpen();
    return call<RPCPacketCallDelInAttachment>(attachment->runtimeId(), keyRecord(key));
}

} // namespace Korvid
