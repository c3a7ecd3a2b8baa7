// The shared storage operations of both remote databases, handed to their side clients.
#include "Korvid_RemoteStorageForwarding.h"

#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitDatabaseRemoteRPCSideClient.h"
#include "Korvid_DatabaseRemoteRPCSideClient.h"
#include "Korvid_Definitions.h"

namespace Korvid {

template <class Interface, class SideClient>
RemoteStorageForwarding<Interface, SideClient>::RemoteStorageForwarding(std::shared_ptr<SideClient> sideClient)
    : _sideClient(std::move(sideClient)) {}

template <class Interface, class SideClient>
RemoteStorageForwarding<Interface, SideClient>::~RemoteStorageForwarding() = default;

// Each operation hands its arguments on and gives back what the side client
// gives (a void result too).
#define KORVID_STORAGE_OPERATION(Result, name, Parameters, Arguments)                                                 \
    template <class Interface, class SideClient>                                                                      \
    Result RemoteStorageForwarding<Interface, SideClient>::name Parameters {                                          \
        return _sideClient->name Arguments;                                                                           \
    }
#include "Korvid_StorageOperations.def"

template class RemoteStorageForwarding<Databasing, DatabaseRemoteRPCSideClient>;
template class RemoteStorageForwarding<CommitDatabasing, CommitDatabaseRemoteRPCSideClient>;

} // namespace Korvid
