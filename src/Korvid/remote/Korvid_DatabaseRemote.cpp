// The remote flat database: its factories, and every operation handed to its side client.
#include "Korvid_DatabaseRemote.h"

#include "Korvid_RemoteClientSocket.h"
#include "Korvid_Socket.h"

namespace Korvid {

namespace {

// A failing open drops the object, which closes the connection.
std::shared_ptr<DatabaseRemote> openedInDatabaseRemote(std::shared_ptr<DatabaseRemote> remote,
                                                       const std::string& database) {
    remote->open(database);
    return remote;
}

} // namespace

DatabaseRemote::DatabaseRemote(std::shared_ptr<Socket> socket)
    : RemoteStorageForwarding(DatabaseRemoteRPCSideClient::make(std::move(socket))) {}

DatabaseRemote::~DatabaseRemote() = default;

std::shared_ptr<DatabaseRemote> DatabaseRemote::make(std::shared_ptr<Socket> socket) {
    return std::make_shared<DatabaseRemote>(std::move(socket));
}

std::shared_ptr<DatabaseRemote> DatabaseRemote::connect(const std::string& database, const std::string& host,
                                                        const std::string& service) {
    return openedInDatabaseRemote(make(RemoteClientSocket::connect(host, service)), database);
}

std::shared_ptr<DatabaseRemote> DatabaseRemote::connectLocal(const std::string& database, const std::string& path) {
    return openedInDatabaseRemote(make(RemoteClientSocket::connectLocal(path)), database);
}

std::vector<std::string> DatabaseRemote::databases(const std::string& host, const std::string& service) {
    return make(RemoteClientSocket::connect(host, service))->databases();
}

std::vector<std::string> DatabaseRemote::databasesLocal(const std::string& path) {
    return make(RemoteClientSocket::connectLocal(path))->databases();
}

void DatabaseRemote::open(const std::string& name) { sideClient()->open(name); }
std::vector<std::string> DatabaseRemote::databases() { return sideClient()->databases(); }

bool DatabaseRemote::delBlob(const BlobId& blobId) { return sideClient()->delBlob(blobId); }
std::shared_ptr<ValueSet> DatabaseRemote::keys(const std::shared_ptr<Attachment>& attachment) {
    return sideClient()->keys(attachment);
}
bool DatabaseRemote::has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
    return sideClient()->has(attachment, key);
}
std::shared_ptr<ValueOptional> DatabaseRemote::get(const std::shared_ptr<Attachment>& attachment,
                                                   const std::shared_ptr<ValueKey>& key) {
    return sideClient()->get(attachment, key);
}
bool DatabaseRemote::set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                         const std::shared_ptr<Value>& value) {
    return sideClient()->set(attachment, key, value);
}
bool DatabaseRemote::del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
    return sideClient()->del(attachment, key);
}

} // namespace Korvid
