#pragma once

#include "Korvid_Databasing.h"
#include "Korvid_RPCSideClientStorage.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Socket;
class StreamCodecInstancing;

// The client end of "RemoteDatabasing", one request and one checked reply
// per operation. `open` selects a database of the server's repository and
// keeps its definitions and codec, so keys and documents are checked,
// encoded and decoded here; `definitions` and `definitionsHexDigest` answer
// from that cache. Document operations before `open` raise "No current
// database"; every request after `close` raises that the connection is
// closed before anything is sent. No lock: one thread at a time.
class DatabaseRemoteRPCSideClient : public RPCSideClientStorage<Databasing> {
public:
    static const std::string component;

    explicit DatabaseRemoteRPCSideClient(std::shared_ptr<Socket> socket);
    ~DatabaseRemoteRPCSideClient() override;
    // Takes the connected socket over; sends nothing, both caches empty.
    static std::shared_ptr<DatabaseRemoteRPCSideClient> make(std::shared_ptr<Socket> socket);

    // CallSetDatabase, CallDefinitions, CallCodecName; the last two replace the caches.
    void open(const std::string& name);
    // The names the server serves, in the order of the reply.
    std::vector<std::string> databases();

    // From the cache. The shared codecName asks the server, not the cache,
    // and extendDefinitions does not refresh the cached definitions.
    std::shared_ptr<Definitions> definitions() override;
    std::string definitionsHexDigest() override;
    bool delBlob(const BlobId& blobId) override;
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) override;
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) override;
    // Every blob the document refers to must be known to the server (one
    // blobInfo each, in ascending order) before the document is sent.
    bool set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
             const std::shared_ptr<Value>& value) override;
    bool del(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) override;

protected:
    // GeneralErrors under this component once the connection is closed.
    void requireOpen() override;

private:
    const Definitions& current(const std::string& context) const;
    void checkDocument(const std::string& context, const std::shared_ptr<Attachment>& attachment,
                       const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Value>* value) const;

    std::shared_ptr<Definitions> _definitions;
    std::shared_ptr<StreamCodecInstancing> _codec;
};

} // namespace Korvid
