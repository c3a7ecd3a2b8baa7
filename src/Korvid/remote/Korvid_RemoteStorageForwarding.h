#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class BlobInfo;
class BlobStatistics;
class Definitions;

// The storage operations both remote database kinds share, from close to
// readBlob, handed unchanged to the side client `SideClient` that carries
// them over the wire: no local work, no argument check, no translation of
// errors. The remote class's one field is that side client, set once.
template <class Interface, class SideClient>
class RemoteStorageForwarding : public Interface {
public:
    explicit RemoteStorageForwarding(std::shared_ptr<SideClient> sideClient);
    ~RemoteStorageForwarding() override;

    const std::shared_ptr<SideClient>& sideClient() const { return _sideClient; }

    void close() override;
    bool isClosed() override;
    void beginTransaction(TransactionMode mode) override;
    void commit() override;
    void rollback() override;
    bool inTransaction() override;
    int64_t dataVersion() override;
    std::filesystem::path path() override;
    std::string codecName() override;
    UUId uuid() override;
    std::string documentation() override;
    std::shared_ptr<Definitions> definitions() override;
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& definitions) override;
    std::string definitionsHexDigest() override;
    std::shared_ptr<BlobStatistics> blobStatistics() override;
    std::set<BlobId> blobIds() override;
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) override;
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) override;
    std::optional<Blob> blob(const BlobId& blobId) override;
    void blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) override;
    bool createBlob(const BlobId& blobId, const BlobLayout& blobLayout, const Blob& blob) override;
    UUId blobStreamCreate(const BlobLayout& blobLayout, uint64_t size) override;
    void blobStreamWrite(const UUId& streamId, const uint8_t* bytes, uint64_t size, uint64_t offset) override;
    void blobStreamClose(const UUId& streamId, const BlobId& blobId) override;
    void blobStreamDelete(const UUId& streamId) override;
    bool createZeroBlob(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) override;
    void writeBlob(const BlobId& blobId, const uint8_t* bytes, uint64_t size, uint64_t offset) override;
    bool freezeBlob(const BlobId& blobId) override;
    void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) override;
    // The side client's own: the reply's bytes, with no buffer taken first.
    Blob readBlobBytes(const BlobId& blobId, uint64_t size, uint64_t offset) override;

private:
    std::shared_ptr<SideClient> _sideClient;
};

} // namespace Korvid
