#pragma once

#include "Korvid_RPCPacketReturns.h"

#include <functional>
#include <memory>
#include <string>

namespace Korvid {

class RPCPacket;

// The guard of every server-side answer: the reply `make` returns, or the
// error reply of what it threw. An Error becomes an RPCPacketThrowError
// carrying a copy of it; any other std::exception a GeneralErrors error
// (code 0) under "Korvid.RPCSideServerCall" with the exception's text
// unchanged. Exceptions of other types pass through.
class RPCSideServerCall {
public:
    using Reply = std::shared_ptr<RPCPacket>;

    static const std::string component;

    // Any reply made under the guard: the request dispatchers, whose
    // handlers name their replies, answer through it.
    static Reply guarded(const std::function<Reply()>& make);

    // One builder per reply class: the call's result in the return packet
    // of that class, made under the guard.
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
};

} // namespace Korvid
