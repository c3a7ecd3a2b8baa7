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

    // Each operation of Korvid_StorageOperations.def, handed on; readBlobBytes
    // is the side client's own: the reply's bytes, with no buffer taken first.
#define KORVID_STORAGE_OPERATION(Result, name, Parameters, Arguments) Result name Parameters override;
#include "Korvid_StorageOperations.def"

private:
    std::shared_ptr<SideClient> _sideClient;
};

} // namespace Korvid
