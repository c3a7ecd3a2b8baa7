#pragma once

#include "Korvid_DatabaseRemoteRPCSideClient.h"
#include "Korvid_Databasing.h"
#include "Korvid_RemoteStorageForwarding.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Socket;

// A flat document database held by a repository server, reached over TCP or
// a UNIX-domain socket. Every operation goes unchanged to its one side
// client, which carries it as one request and one reply and keeps the
// selected database's definitions and codec; its failures pass through as
// they are. The factories block SIGPIPE for the calling thread and select
// the named database (three requests) before they return; a failing
// selection drops the object, which closes the connection. No lock: one
// thread at a time.
class DatabaseRemote : public RemoteStorageForwarding<Databasing, DatabaseRemoteRPCSideClient> {
public:
    // Over a connected socket, which its side client takes over.
    explicit DatabaseRemote(std::shared_ptr<Socket> socket);
    ~DatabaseRemote() override;
    // Sends nothing; no database is selected yet.
    static std::shared_ptr<DatabaseRemote> make(std::shared_ptr<Socket> socket);

    // Connects within 2 seconds, TCP_NODELAY on.
    static std::shared_ptr<DatabaseRemote> connect(const std::string& database, const std::string& host,
                                                   const std::string& service);
    static std::shared_ptr<DatabaseRemote> connectLocal(const std::string& database, const std::string& path);
    // The names the server serves, over a connection made for this one request.
    static std::vector<std::string> databases(const std::string& host, const std::string& service);
    static std::vector<std::string> databasesLocal(const std::string& path);

    // The side client's own two operations.
    void open(const std::string& name);
    std::vector<std::string> databases();

    bool delBlob(const BlobId& blobId) override;
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) override;
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) override;
    bool set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
             const std::shared_ptr<Value>& value) override;
    bool del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;
};

} // namespace Korvid
