#pragma once

// The requests of the operations only the commit database interface has,
// from unknownBlobIds to syncData: blobs in bulk and commits. The comment
// before each class gives its trace text; each class names its reply.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturns.h"

namespace Korvid {

// CallUnknownBlobIds(count=N).
class RPCPacketCallUnknownBlobIds final : public RPCPacketOf<RPCPacketCallUnknownBlobIds, "CallUnknownBlobIds",
                                                             "56f20d5f-bf61-4dea-abf2-398fdac2ed58", std::set<BlobId>> {
public:
    using Reply = RPCPacketReturnSetOfBlobId;
    using RPCPacketOf::RPCPacketOf;
    const std::set<BlobId>& blobIds() const { return field<0>(); }
    std::string representation() const override;
};

// CallBlobDatas(count=N).
class RPCPacketCallBlobDatas final : public RPCPacketOf<RPCPacketCallBlobDatas, "CallBlobDatas",
                                                        "35b34bef-c28d-40c3-9b95-92141e956987", std::set<BlobId>> {
public:
    using Reply = RPCPacketReturnVectorOfBlobData;
    using RPCPacketOf::RPCPacketOf;
    const std::set<BlobId>& blobIds() const { return field<0>(); }
    std::string representation() const override;
};

// A null entry travels as its flag alone and comes back
// null. CallCreateBlobs(count=N), null entries counted.
class RPCPacketCallCreateBlobs final
    : public RPCPacketOf<RPCPacketCallCreateBlobs, "CallCreateBlobs", "fabdf065-e34e-4481-84c4-db1c89d4a917",
                         std::vector<std::shared_ptr<BlobData>>> {
public:
    using Reply = RPCPacketReturnSetOfBlobId;
    using RPCPacketOf::RPCPacketOf;
    const std::vector<std::shared_ptr<BlobData>>& blobDatas() const { return field<0>(); }
    std::string representation() const override;
};

class RPCPacketCallCommitIds final
    : public RPCPacketOf<RPCPacketCallCommitIds, "CallCommitIds", "1eae023a-2386-4ab7-be24-fa9afac3f3a1"> {
public:
    using Reply = RPCPacketReturnSetOfCommitId;
};

// Named "CallCommitHeadIds".
class RPCPacketCallHeadCommitIds final
    : public RPCPacketOf<RPCPacketCallHeadCommitIds, "CallCommitHeadIds", "29bf7ed0-f9d7-4ba9-b099-6d93f424cc22"> {
public:
    using Reply = RPCPacketReturnSetOfCommitId;
};

// CallChildrenCommitIds(<hex>).
class RPCPacketCallChildrenCommitIds final : public RPCPacketOf<RPCPacketCallChildrenCommitIds, "CallChildrenCommitIds",
                                                                "47778c09-18f5-4e6e-b62d-c0ed01639e81", CommitId> {
public:
    using Reply = RPCPacketReturnSetOfCommitId;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override;
};

// CallNephewCommitIds(<hex>).
class RPCPacketCallNephewCommitIds final : public RPCPacketOf<RPCPacketCallNephewCommitIds, "CallNephewCommitIds",
                                                              "31916f86-d3e3-4b08-b1a6-9b3ed7b5b899", CommitId> {
public:
    using Reply = RPCPacketReturnSetOfCommitId;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override;
};

class RPCPacketCallFirstCommitId final
    : public RPCPacketOf<RPCPacketCallFirstCommitId, "CallFirstCommitId", "9be03670-6a0f-45d3-a21b-508e7ce17292"> {
public:
    using Reply = RPCPacketReturnOptionalCommitId;
};

class RPCPacketCallLastCommitId final
    : public RPCPacketOf<RPCPacketCallLastCommitId, "CallLastCommitId", "695d8da5-7eb2-4c23-92f1-9a4259eb8cb1"> {
public:
    using Reply = RPCPacketReturnOptionalCommitId;
};

// CallCommitExists(<hex>).
class RPCPacketCallCommitExists final : public RPCPacketOf<RPCPacketCallCommitExists, "CallCommitExists",
                                                           "534724df-b006-4173-815f-f0e1369bcbfe", CommitId> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override;
};

// CallCommitHeader(<hex>).
class RPCPacketCallCommitHeader final : public RPCPacketOf<RPCPacketCallCommitHeader, "CallCommitHeader",
                                                           "4490628e-bf12-41da-bf6d-8e0ea8ed931f", CommitId> {
public:
    using Reply = RPCPacketReturnCommitHeader;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override;
};

// Named "CreateCommitData"; shares the caller's CommitData.
// CreateCommitData(<hex of the header's id>, <label as stored>,...); a
// packet whose data or header came absent shows the name alone.
class RPCPacketCallCreateCommitData final
    : public RPCPacketOf<RPCPacketCallCreateCommitData, "CreateCommitData", "b41eda68-c925-4169-a938-a53af51837d2",
                         std::shared_ptr<CommitData>> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const std::shared_ptr<CommitData>& commitData() const { return field<0>(); }
    std::string representation() const override;
};

// CallCommitData(<hex>).
class RPCPacketCallCommitData final
    : public RPCPacketOf<RPCPacketCallCommitData, "CallCommitData", "d50b10a1-28d1-4461-bdac-61569b5c5e8b", CommitId> {
public:
    using Reply = RPCPacketReturnCommitData;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override;
};

// CallCommitDatas(count=N).
class RPCPacketCallCommitDatas final : public RPCPacketOf<RPCPacketCallCommitDatas, "CallCommitDatas",
                                                          "51a9841a-ea15-4c9a-921f-e20b8cc037f0", std::set<CommitId>> {
public:
    using Reply = RPCPacketReturnVectorOfCommitData;
    using RPCPacketOf::RPCPacketOf;
    const std::set<CommitId>& commitIds() const { return field<0>(); }
    std::string representation() const override;
};

class RPCPacketCallCommitDataAll final
    : public RPCPacketOf<RPCPacketCallCommitDataAll, "CallCommitDataAll", "738852e8-e797-4385-9bef-1e0c922180b6"> {
public:
    using Reply = RPCPacketReturnVectorOfCommitData;
};

// CallDeleteCommit(<hex>).
class RPCPacketCallDeleteCommit final : public RPCPacketOf<RPCPacketCallDeleteCommit, "CallDeleteCommit",
                                                           "2be08c62-343b-478c-b59b-4b6e5c754fc9", CommitId> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const CommitId& commitId() const { return field<0>(); }
    std::string representation() const override;
};

class RPCPacketCallResetCommits final
    : public RPCPacketOf<RPCPacketCallResetCommits, "CallResetCommits", "2a1483c7-d624-461b-80e8-b50e8221ecc4"> {
public:
    using Reply = RPCPacketReturnVoid;
};

// syncData: CallCommitSyncData(count=N).
class RPCPacketCallCommitSyncData final
    : public RPCPacketOf<RPCPacketCallCommitSyncData, "CallCommitSyncData", "17add7d7-e22c-4648-a426-1a60ecd59659",
                         std::set<CommitId>> {
public:
    using Reply = RPCPacketReturnCommitSyncData;
    using RPCPacketOf::RPCPacketOf;
    const std::set<CommitId>& commitIds() const { return field<0>(); }
    std::string representation() const override;
};

} // namespace Korvid
