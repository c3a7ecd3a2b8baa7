#include "Korvid_DatabaseRemoteRPCSideClient.h"

#include "Korvid_Attachment.h"
#include "Korvid_Codec.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_DatabaseRemoteErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_IdCollector.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCSideClientCall.h"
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

const std::string kKeyComponent = "Korvid.Key";

RPCKey keyRecord(const std::shared_ptr<ValueKey>& key) {
    return {key->instanceId(), key->typeConcept()->runtimeId()};
}

} // namespace

const std::string DatabaseRemoteRPCSideClient::component = "Korvid.DatabaseRemoteRPCSideClient";

DatabaseRemoteRPCSideClient::DatabaseRemoteRPCSideClient(std::shared_ptr<Socket> socket)
    : _storage(RPCConnection::make(std::move(socket), RPCProtocol::makeRemoteDatabasing()), component) {}

DatabaseRemoteRPCSideClient::~DatabaseRemoteRPCSideClient() {
    _codec.reset();
    _definitions.reset();
}

std::shared_ptr<DatabaseRemoteRPCSideClient> DatabaseRemoteRPCSideClient::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<DatabaseRemoteRPCSideClient>(std::move(socket));
}

std::shared_ptr<RPCPacket> DatabaseRemoteRPCSideClient::call(const std::shared_ptr<RPCPacket>& request) {
    return _storage.call(request);
}

void DatabaseRemoteRPCSideClient::open(const std::string& name) {
    RPCSideClientCall::expectReturnVoid(call(RPCPacketCallSetDatabase::make(std::string(name))));
    _definitions = _storage.definitions();
    _codec = Codec::check(_storage.codecName());
}

std::vector<std::string> DatabaseRemoteRPCSideClient::databases() {
    return RPCSideClientCall::expectReturnVectorOfString(call(RPCPacketCallDatabases::make()));
}

void DatabaseRemoteRPCSideClient::close() { _storage.close(); }
bool DatabaseRemoteRPCSideClient::isClosed() { return _storage.isClosed(); }
void DatabaseRemoteRPCSideClient::beginTransaction(TransactionMode mode) { _storage.beginTransaction(mode); }
void DatabaseRemoteRPCSideClient::commit() { _storage.commit(); }
void DatabaseRemoteRPCSideClient::rollback() { _storage.rollback(); }
bool DatabaseRemoteRPCSideClient::inTransaction() { return _storage.inTransaction(); }
int64_t DatabaseRemoteRPCSideClient::dataVersion() { return _storage.dataVersion(); }
std::filesystem::path DatabaseRemoteRPCSideClient::path() { return _storage.path(); }
std::string DatabaseRemoteRPCSideClient::codecName() { return _storage.codecName(); }
UUId DatabaseRemoteRPCSideClient::uuid() { return _storage.uuid(); }
std::string DatabaseRemoteRPCSideClient::documentation() { return _storage.documentation(); }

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

DefinitionsExtendInfo DatabaseRemoteRPCSideClient::extendDefinitions(const std::shared_ptr<Definitions>& definitions) {
    return _storage.extendDefinitions(definitions);
}

std::string DatabaseRemoteRPCSideClient::definitionsHexDigest() {
    if (!_definitions)
        throw DatabaseRemoteErrors::noCurrentDatabase(component, "definitionsHexDigest");
    return _definitions->hexDigest();
}

std::shared_ptr<BlobStatistics> DatabaseRemoteRPCSideClient::blobStatistics() { return _storage.blobStatistics(); }
std::set<BlobId> DatabaseRemoteRPCSideClient::blobIds() { return _storage.blobIds(); }
std::shared_ptr<BlobInfo> DatabaseRemoteRPCSideClient::blobInfo(const BlobId& blobId) {
    return _storage.blobInfo(blobId);
}
std::vector<std::shared_ptr<BlobInfo>> DatabaseRemoteRPCSideClient::blobInfos(const std::set<BlobId>& blobIds) {
    return _storage.blobInfos(blobIds);
}
std::optional<Blob> DatabaseRemoteRPCSideClient::blob(const BlobId& blobId) { return _storage.blob(blobId); }
void DatabaseRemoteRPCSideClient::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) {
    _storage.blobRead(rowId, buffer, size);
}
bool DatabaseRemoteRPCSideClient::createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) {
    return _storage.createBlob(blobId, blobLayout, blob);
}
UUId DatabaseRemoteRPCSideClient::blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) {
    return _storage.blobStreamCreate(blobLayout, size);
}
void DatabaseRemoteRPCSideClient::blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size,
                                                  uint64_t offset) {
    _storage.blobStreamWrite(streamId, bytes, size, offset);
}
void DatabaseRemoteRPCSideClient::blobStreamClose(const UUId& streamId, const BlobId& blobId) {
    _storage.blobStreamClose(streamId, blobId);
}
void DatabaseRemoteRPCSideClient::blobStreamDelete(const UUId& streamId) { _storage.blobStreamDelete(streamId); }
bool DatabaseRemoteRPCSideClient::createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) {
    return _storage.createZeroBlob(blobId, blobLayout, size);
}
void DatabaseRemoteRPCSideClient::writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size,
                                            uint64_t offset) {
    _storage.writeBlob(blobId, bytes, size, offset);
}
bool DatabaseRemoteRPCSideClient::freezeBlob(const BlobId& blobId) { return _storage.freezeBlob(blobId); }
void DatabaseRemoteRPCSideClient::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) {
    _storage.readBlob(blobId, buffer, size, offset);
}

bool DatabaseRemoteRPCSideClient::delBlob(const BlobId& blobId) {
    return RPCSideClientCall::expectReturnBool(call(RPCPacketCallDelBlob::make(blobId)));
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
    const std::vector<RPCKey> records = RPCSideClientCall::expectReturnVectorOfKey(
        call(RPCPacketCallKeysInAttachment::make(attachment->runtimeId())));
    auto found = ValueSet::make(attachment->keysType());
    for (const RPCKey& record : records) {
        auto conceptType = definitions.checkConcept(record.conceptRuntimeId);
        ValueKey::checkConcept(kKeyComponent, attachment->typeKey(), conceptType);
        found->add(ValueKey::make(attachment->typeKey(), std::move(conceptType), record.instanceId));
    }
    return found;
}

bool DatabaseRemoteRPCSideClient::has(const std::shared_ptr<Attachment>& attachment,
                                      const std::shared_ptr<ValueKey>& key) {
    checkDocument("has", attachment, key, nullptr);
    return RPCSideClientCall::expectReturnBool(
        call(RPCPacketCallHasInAttachment::make(attachment->runtimeId(), keyRecord(key))));
}

std::shared_ptr<ValueOptional> DatabaseRemoteRPCSideClient::get(const std::shared_ptr<Attachment>& attachment,
                                                                 const std::shared_ptr<ValueKey>& key) {
    checkDocument("get", attachment, key, nullptr);
    const std::optional<Blob> bytes = RPCSideClientCall::expectReturnOptionalBlob(
        call(RPCPacketCallGetInAttachment::make(attachment->runtimeId(), keyRecord(key))));
    if (!bytes)
        return ValueOptional::make(attachment->optionalDocumentType());
    return ValueOptional::make(attachment->optionalDocumentType(),
                               ValueDecoder::decode(*bytes, _codec, attachment->documentType(), _definitions, false));
}

bool DatabaseRemoteRPCSideClient::set(const std::shared_ptr<Attachment>& attachment,
                                      const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>& value) {
    checkDocument("set", attachment, key, &value);
    for (const BlobId& blobId : IdCollector<BlobId>::collectFromValue(value))
        if (!blobInfo(blobId))
            throw DatabaseErrors::missingBlob(component, blobId);
    return RPCSideClientCall::expectReturnBool(call(RPCPacketCallSetInAttachment::make(
        attachment->runtimeId(), keyRecord(key), ValueEncoder::encode(value, _codec))));
}

bool DatabaseRemoteRPCSideClient::del(const std::shared_ptr<Attachment>& attachment,
                                      const std::shared_ptr<ValueKey>& key) {
    checkDocument("del", attachment, key, nullptr);
    return RPCSideClientCall::expectReturnBool(
        call(RPCPacketCallDelInAttachment::make(attachment->runtimeId(), keyRecord(key))));
}

} // namespace Korvid
