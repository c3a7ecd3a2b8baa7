#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_RPCKey.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class BlobData;
class BlobInfo;
class BlobStatistics;
class CommitData;
class CommitHeader;
class CommitSyncData;
class Definitions;
class RPCPacket;
class RPCPacketThrowError;

// Turns a received reply into the operation's result, one function per reply
// kind: the reply of the expected class (by its dynamic class, not its kind)
// gives its payload; an RPCPacketThrowError throws a copy of the error it
// carries, so a remote code -1 or -2 reaches the caller as a local one would;
// any other reply raises RPCProtocolErrors 10 under "Korvid.RPCSideClientCall",
// naming both packets. Payloads marked "moved" are moved out, leaving the
// reply empty; shared records are shared with the reply.
class RPCSideClientCall {
public:
    // Null unless the reply is an error packet.
    static std::shared_ptr<RPCPacketThrowError> asThrowError(const std::shared_ptr<RPCPacket>& reply);

    static void expectReturnPong(const std::shared_ptr<RPCPacket>& reply);
    static void expectReturnVoid(const std::shared_ptr<RPCPacket>& reply);
    static bool expectReturnBool(const std::shared_ptr<RPCPacket>& reply);
    static int64_t expectReturnInt64(const std::shared_ptr<RPCPacket>& reply);
    // Moved.
    static std::string expectReturnString(const std::shared_ptr<RPCPacket>& reply);
    static std::optional<std::string> expectReturnOptionalString(const std::shared_ptr<RPCPacket>& reply);
    static std::vector<std::string> expectReturnVectorOfString(const std::shared_ptr<RPCPacket>& reply);
    static std::set<BlobId> expectReturnSetOfBlobId(const std::shared_ptr<RPCPacket>& reply);
    static std::set<CommitId> expectReturnSetOfCommitId(const std::shared_ptr<RPCPacket>& reply);
    static std::optional<CommitId> expectReturnOptionalCommitId(const std::shared_ptr<RPCPacket>& reply);
    static UUId expectReturnUUId(const std::shared_ptr<RPCPacket>& reply);
    static std::optional<UUId> expectReturnOptionalUUId(const std::shared_ptr<RPCPacket>& reply);
    // Moved.
    static std::set<UUId> expectReturnSetOfUUId(const std::shared_ptr<RPCPacket>& reply);
    static std::shared_ptr<Definitions> expectReturnDefinitions(const std::shared_ptr<RPCPacket>& reply);
    static std::shared_ptr<BlobStatistics> expectReturnBlobStatistics(const std::shared_ptr<RPCPacket>& reply);
    // Moved.
    static Blob expectReturnBlob(const std::shared_ptr<RPCPacket>& reply);
    static std::optional<Blob> expectReturnOptionalBlob(const std::shared_ptr<RPCPacket>& reply);
    // Null when the server had none: not an error.
    static std::shared_ptr<BlobInfo> expectReturnBlobInfo(const std::shared_ptr<RPCPacket>& reply);
    // Moved.
    static std::vector<std::shared_ptr<BlobInfo>> expectReturnVectorOfBlobInfo(const std::shared_ptr<RPCPacket>& reply);
    static std::vector<std::shared_ptr<BlobData>> expectReturnVectorOfBlobData(const std::shared_ptr<RPCPacket>& reply);
    static std::shared_ptr<CommitHeader> expectReturnCommitHeader(const std::shared_ptr<RPCPacket>& reply);
    static std::shared_ptr<CommitData> expectReturnCommitData(const std::shared_ptr<RPCPacket>& reply);
    // Moved.
    static std::vector<std::shared_ptr<CommitData>>
    expectReturnVectorOfCommitData(const std::shared_ptr<RPCPacket>& reply);
    static std::shared_ptr<CommitSyncData> expectReturnCommitSyncData(const std::shared_ptr<RPCPacket>& reply);
    // Moved.
    static std::vector<RPCKey> expectReturnVectorOfKey(const std::shared_ptr<RPCPacket>& reply);
    // The value's encoded bytes, moved.
    static Blob expectReturnValue(const std::shared_ptr<RPCPacket>& reply);
    // A copy of all its sets and maps.
    static DefinitionsExtendInfo expectReturnDefinitionsExtendInfo(const std::shared_ptr<RPCPacket>& reply);
};

} // namespace Korvid
