// The remote layer's interface as a program written against it sees it:
// each member's type is pinned, so a refactor that moves or re-types one
// fails to compile here.
#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabaseRemote.h"
#include "Korvid_CommitDatabaseRemoteRPCClientHandler.h"
#include "Korvid_CommitDatabaseRemoteRPCSideServer.h"
#include "Korvid_DatabaseRemote.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCSideClientStorage.h"
#include "Korvid_RPCSideServerCall.h"
#include "Korvid_RemoteStorageForwarding.h"
#include "Korvid_Socket.h"

#include "test_member_pin_support.h"
#include "test_storage_operation_pins.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace KORVID_UNITY_ID {

using namespace Korvid;

using S = RPCSideServerCall;
using Reply = std::shared_ptr<RPCPacket>;

// A server-side call's result in its reply, one builder per reply class.
KORVID_PIN(Reply (*)(const std::function<void()>&), &S::returnVoid);
KORVID_PIN(Reply (*)(const std::function<bool()>&), &S::returnBool);
KORVID_PIN(Reply (*)(const std::function<int64_t()>&), &S::returnInt64);
KORVID_PIN(Reply (*)(const std::function<std::string()>&), &S::returnString);
KORVID_PIN(Reply (*)(const std::function<std::optional<std::string>()>&), &S::returnOptionalString);
KORVID_PIN(Reply (*)(const std::function<std::vector<std::string>()>&), &S::returnVectorOfString);
KORVID_PIN(Reply (*)(const std::function<std::set<BlobId>()>&), &S::returnSetOfBlobId);
KORVID_PIN(Reply (*)(const std::function<std::optional<CommitId>()>&), &S::returnOptionalCommitId);
KORVID_PIN(Reply (*)(const std::function<std::set<CommitId>()>&), &S::returnSetOfCommitId);
KORVID_PIN(Reply (*)(const std::function<UUId()>&), &S::returnUUId);
KORVID_PIN(Reply (*)(const std::function<std::set<UUId>()>&), &S::returnSetOfUUId);
KORVID_PIN(Reply (*)(const std::function<Blob()>&), &S::returnBlob);
KORVID_PIN(Reply (*)(const std::function<std::optional<Blob>()>&), &S::returnOptionalBlob);
KORVID_PIN(Reply (*)(const std::function<DefinitionsExtendInfo()>&), &S::returnDefinitionsExtendInfo);
KORVID_PIN(Reply (*)(const std::function<std::vector<RPCKey>()>&), &S::returnVectorOfKey);
KORVID_PIN(Reply (*)(const std::function<std::shared_ptr<BlobStatistics>()>&), &S::returnBlobStatistics);
KORVID_PIN(Reply (*)(const std::function<std::shared_ptr<BlobInfo>()>&), &S::returnBlobInfo);
KORVID_PIN(Reply (*)(const std::function<std::shared_ptr<Definitions>()>&), &S::returnDefinitions);
KORVID_PIN(Reply (*)(const std::function<std::shared_ptr<CommitHeader>()>&), &S::returnCommitHeader);
KORVID_PIN(Reply (*)(const std::function<std::shared_ptr<CommitData>()>&), &S::returnCommitData);
KORVID_PIN(Reply (*)(const std::function<std::shared_ptr<CommitSyncData>()>&), &S::returnCommitSyncData);
KORVID_PIN(Reply (*)(const std::function<std::vector<std::shared_ptr<BlobInfo>>()>&), &S::returnVectorOfBlobInfo);
KORVID_PIN(Reply (*)(const std::function<std::vector<std::shared_ptr<BlobData>>()>&), &S::returnVectorOfBlobData);
KORVID_PIN(Reply (*)(const std::function<std::vector<std::shared_ptr<CommitData>>()>&), &S::returnVectorOfCommitData);

// The client half of the shared storage operations and their forwarder,
// for both database kinds, each declare every one of them.
static_assert(declaresStorageOperations<RPCSideClientStorage<Databasing>>());
static_assert(declaresStorageOperations<RPCSideClientStorage<CommitDatabasing>>());
static_assert(declaresStorageOperations<RemoteStorageForwarding<Databasing, DatabaseRemoteRPCSideClient>>());
static_assert(
    declaresStorageOperations<RemoteStorageForwarding<CommitDatabasing, CommitDatabaseRemoteRPCSideClient>>());

// The commit database's side client: the interface, made from a socket it
// takes over, and the three link measurements.
using CommitSide = CommitDatabaseRemoteRPCSideClient;
static_assert(std::is_base_of_v<CommitDatabasing, CommitSide>);
KORVID_PIN(std::shared_ptr<CommitSide> (*)(std::shared_ptr<Socket>), &CommitSide::make);
KORVID_PIN(double (CommitSide::*)(), &CommitSide::ping);
KORVID_PIN(double (CommitSide::*)(uint64_t), &CommitSide::uploadSpeed);
KORVID_PIN(double (CommitSide::*)(uint64_t), &CommitSide::downloadSpeed);
KORVID_PIN(const std::string*, &CommitSide::component);
KORVID_PIN(bool (CommitSide::*)(), &CommitSide::isClosed);
KORVID_PIN(bool (CommitSide::*)(const CommitId&), &CommitSide::commitExists);

// The remote commit database: the factories, the measurements, and its one
// field, the side client it hands everything to.
using CommitRemote = CommitDatabaseRemote;
static_assert(std::is_base_of_v<CommitDatabasing, CommitRemote>);
KORVID_PIN(std::shared_ptr<CommitRemote> (*)(const std::string&, const std::string&), &CommitRemote::connect);
KORVID_PIN(std::shared_ptr<CommitRemote> (*)(const std::string&), &CommitRemote::connectLocal);
KORVID_PIN(std::shared_ptr<CommitRemote> (*)(std::shared_ptr<Socket>), &CommitRemote::make);
KORVID_PIN(double (CommitRemote::*)(), &CommitRemote::ping);
KORVID_PIN(double (CommitRemote::*)(uint64_t), &CommitRemote::uploadSpeed);
KORVID_PIN(double (CommitRemote::*)(uint64_t), &CommitRemote::downloadSpeed);
static_assert(std::is_same_v<decltype(std::declval<const CommitRemote&>().sideClient()),
                             const std::shared_ptr<CommitSide>&>);
static_assert(sizeof(CommitRemote) == sizeof(void*) + sizeof(std::shared_ptr<CommitSide>));
KORVID_PIN(bool (CommitRemote::*)(), &CommitRemote::isClosed);
KORVID_PIN(bool (CommitRemote::*)(const CommitId&), &CommitRemote::commitExists);

// The server's half of one client: the handler and its side server, each
// made from the accepted socket, the client's own database, the cancelation
// and the wait for a request.
using Handler = CommitDatabaseRemoteRPCClientHandler;
using SideServer = CommitDatabaseRemoteRPCSideServer;
KORVID_PIN(std::shared_ptr<Handler> (*)(std::shared_ptr<Socket>, std::shared_ptr<CommitDatabasing>,
                                        std::shared_ptr<Cancelation>, int32_t),
           &Handler::make);
KORVID_PIN(std::shared_ptr<SideServer> (*)(std::shared_ptr<Socket>, std::shared_ptr<CommitDatabasing>,
                                           std::shared_ptr<Cancelation>, int32_t),
           &SideServer::make);
KORVID_PIN(void (Handler::*)(const std::shared_ptr<Logging>&), &Handler::run);
KORVID_PIN(void (Handler::*)(const std::shared_ptr<Logging>&), &Handler::cleanup);
KORVID_PIN(void (Handler::*)(const std::string&, const std::shared_ptr<Logging>&) const, &Handler::log);
KORVID_PIN(void (SideServer::*)(const std::shared_ptr<Logging>&), &SideServer::serve);
KORVID_PIN(bool (SideServer::*)(const std::shared_ptr<Logging>&), &SideServer::serveOne);
KORVID_PIN(int (SideServer::*)(const std::shared_ptr<Cancelation>&, int32_t), &SideServer::waitRequest);
KORVID_PIN(std::shared_ptr<RPCPacket> (SideServer::*)(const std::shared_ptr<RPCPacket>&) const, &SideServer::_call);

// The flat database's side client: made from a socket, then `open` of a
// database of the repository; `databases` asks for the names.
using FlatSide = DatabaseRemoteRPCSideClient;
static_assert(std::is_base_of_v<Databasing, FlatSide>);
KORVID_PIN(std::shared_ptr<FlatSide> (*)(std::shared_ptr<Socket>), &FlatSide::make);
KORVID_PIN(void (FlatSide::*)(const std::string&), &FlatSide::open);
KORVID_PIN(std::vector<std::string> (FlatSide::*)(), &FlatSide::databases);
KORVID_PIN(const std::string*, &FlatSide::component);
KORVID_PIN(std::shared_ptr<Definitions> (FlatSide::*)(), &FlatSide::definitions);
KORVID_PIN(bool (FlatSide::*)(const std::shared_ptr<Attachment>&, const std::shared_ptr<ValueKey>&),
           &FlatSide::has);

// The remote flat database: the connecting and the listing factories, and
// its one field, the side client.
using FlatRemote = DatabaseRemote;
static_assert(std::is_base_of_v<Databasing, FlatRemote>);
KORVID_PIN(std::shared_ptr<FlatRemote> (*)(const std::string&, const std::string&, const std::string&),
           &FlatRemote::connect);
KORVID_PIN(std::shared_ptr<FlatRemote> (*)(const std::string&, const std::string&), &FlatRemote::connectLocal);
KORVID_PIN(std::vector<std::string> (*)(const std::string&, const std::string&), &FlatRemote::databases);
KORVID_PIN(std::vector<std::string> (*)(const std::string&), &FlatRemote::databasesLocal);
static_assert(std::is_same_v<decltype(std::declval<const FlatRemote&>().sideClient()),
                             const std::shared_ptr<FlatSide>&>);
static_assert(sizeof(FlatRemote) == sizeof(void*) + sizeof(std::shared_ptr<FlatSide>));
KORVID_PIN(bool (FlatRemote::*)(const std::shared_ptr<Attachment>&, const std::shared_ptr<ValueKey>&),
           &FlatRemote::has);

// A builder answers with the reply class its name gives.
TEST(RemoteInterface, EachBuilderAnswersWithItsReplyClass) {
    EXPECT_EQ(S::returnVoid([] {})->name(), "ReturnVoid");
    EXPECT_EQ(S::returnVectorOfKey([] { return std::vector<RPCKey>(); })->name(), "ReturnVectorOfKey");
    EXPECT_EQ(S::returnVectorOfCommitData([] { return std::vector<std::shared_ptr<CommitData>>(); })->name(),
              "ReturnVectorOfCommitData");
}

} // namespace KORVID_UNITY_ID
