#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_RPCKey.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <functional>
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

// The reply builders of every server-side answer, one per reply kind: a
// builder runs the call and makes the return packet of its result, both under
// one guard. An Error becomes an RPCPacketThrowError carrying a copy of it;
// any other std::exception a GeneralErrors error (code 0) under
// "Korvid.RPCSideServerCall" with the exception's text unchanged. Exceptions
// of other types pass through.
class RPCSideServerCall {
public:
    using Reply = std::shared_ptr<RPCPacket>;

    static const std::string component;

    static Reply returnVoid(const std::function<void()>& call);
    static Reply returnBool(const std::function<bool()>& call);
    static Reply returnInt64(const std::function<int64_t()>& call);
    static Reply returnString(const std::function<std::string()>& call);
    static Reply returnOptionalString(const std::function<std::optional<std::string>()>& call);
    static Reply returnVectorOfString(const std::function<std::vector<std::string>()>& call);
    static Reply returnSetOfBlobId(const std::function<std::set<BlobId>()>& call);
    static Reply returnOptionalCommitId(const std::function<std::optional<CommitId>()>& call);
    static Reply returnSetOfCommitId(const std::function<std::set<CommitId>()>& call);
    static Reply returnUUId(const std::function<UUId()>& call);
    static Reply returnSetOfUUId(const std::function<std::set<UUId>()>& call);
    static Reply returnBlob(const std::function<Blob()>& call);
    static Reply returnOptionalBlob(const std::function<std::optional<Blob>()>& call);
    static Reply returnDefinitionsExtendInfo(const std::function<DefinitionsExtendInfo()>& call);
    static Reply returnVectorOfKey(const std::function<std::vector<RPCKey>()>& call);
    static Reply returnBlobStatistics(const std::function<std::shared_ptr<BlobStatistics>()>& call);
    static Reply returnBlobInfo(const std::function<std::shared_ptr<BlobInfo>()>& call);
    static Reply returnDefinitions(const std::function<std::shared_ptr<Definitions>()>& call);
    static Reply returnCommitHeader(const std::function<std::shared_ptr<CommitHeader>()>& call);
    static Reply returnCommitData(const std::function<std::shared_ptr<CommitData>()>& call);
    static Reply returnCommitSyncData(const std::function<std::shared_ptr<CommitSyncData>()>& call);
    static Reply returnVectorOfBlobInfo(const std::function<std::vector<std::shared_ptr<BlobInfo>>()>& call);
    static Reply returnVectorOfBlobData(const std::function<std::vector<std::shared_ptr<BlobData>>()>& call);
    static Reply returnVectorOfCommitData(const std::function<std::vector<std::shared_ptr<CommitData>>()>& call);

    // The guard alone: the reply `make` returns, or the error reply of what it threw.
    static Reply guarded(const std::function<Reply()>& make);
};

} // namespace Korvid
