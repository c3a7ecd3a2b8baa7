#pragma once

// The replies, one class per result type (not per operation), each holding
// its result in `value` and shown by its type (RPCPacketReturnOf): the comment
// before a class gives its text after the name, or says why it has none.
// Records are shared, payloads moved in. RPCPacketReturnService has a file
// of its own.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// (size=N).
class RPCPacketReturnBlob final
    : public RPCPacketReturnOf<RPCPacketReturnBlob, "ReturnBlob", "64656673-ea6e-4273-9f2b-1b698302b8b6", Blob> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// null when the store has no such blob.
class RPCPacketReturnBlobInfo final
    : public RPCPacketReturnOf<RPCPacketReturnBlobInfo, "ReturnBlobInfo", "9ae34674-7127-4dc3-9de1-d3ad9f5a3945",
                               std::shared_ptr<BlobInfo>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

class RPCPacketReturnBlobStatistics final
    : public RPCPacketReturnOf<RPCPacketReturnBlobStatistics, "ReturnBlobStatistics",
                               "0601d135-c3d8-485c-9db9-83a588286b49", std::shared_ptr<BlobStatistics>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (true) or (false).
class RPCPacketReturnBool final
    : public RPCPacketReturnOf<RPCPacketReturnBool, "ReturnBool", "b0a14f40-b9b6-47ee-a08a-ebbe0333c688", bool> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

class RPCPacketReturnCommitData final
    : public RPCPacketReturnOf<RPCPacketReturnCommitData, "ReturnCommitData", "49fab78b-29d4-424e-bbb3-b0dbcf89efd2",
                               std::shared_ptr<CommitData>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

class RPCPacketReturnCommitHeader final
    : public RPCPacketReturnOf<RPCPacketReturnCommitHeader, "ReturnCommitHeader",
                               "3cbf3294-6bb9-4265-8172-fc7af62f1d09", std::shared_ptr<CommitHeader>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

class RPCPacketReturnCommitSyncData final
    : public RPCPacketReturnOf<RPCPacketReturnCommitSyncData, "ReturnCommitSyncData",
                               "a5118032-425a-4f13-b7a6-43d7fa991e00", std::shared_ptr<CommitSyncData>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

class RPCPacketReturnDefinitions final
    : public RPCPacketReturnOf<RPCPacketReturnDefinitions, "ReturnDefinitions", "c094c109-47a8-4829-81d4-3d54c8355f3a",
                               std::shared_ptr<Definitions>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// held by value, no presence flag.
class RPCPacketReturnDefinitionsExtendInfo final
    : public RPCPacketReturnOf<RPCPacketReturnDefinitionsExtendInfo, "ReturnDefinitionsExtendInfo",
                               "a440a17e-bac4-4d92-917a-7b234b7a9514", DefinitionsExtendInfo> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (-5).
class RPCPacketReturnInt64 final
    : public RPCPacketReturnOf<RPCPacketReturnInt64, "ReturnInt64", "62ae3b93-a530-43cc-a63d-aeaa528ad52d", int64_t> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (size=N) or (nil).
class RPCPacketReturnOptionalBlob final
    : public RPCPacketReturnOf<RPCPacketReturnOptionalBlob, "ReturnOptionalBlob",
                               "e4d771f5-7227-45fb-9e8e-10aa0822052d", std::optional<Blob>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (<hex>) or (nil).
class RPCPacketReturnOptionalCommitId final
    : public RPCPacketReturnOf<RPCPacketReturnOptionalCommitId, "ReturnOptionalCommitId",
                               "b34c6b42-b9c4-4154-999a-8bd19312fba4", std::optional<CommitId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (<text>) or (nil).
class RPCPacketReturnOptionalString final
    : public RPCPacketReturnOf<RPCPacketReturnOptionalString, "ReturnOptionalString",
                               "c05107e7-2503-4f37-aa1e-02d8061b8d64", std::optional<std::string>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// ({uuid}) or (nil).
class RPCPacketReturnOptionalUUId final
    : public RPCPacketReturnOf<RPCPacketReturnOptionalUUId, "ReturnOptionalUUId",
                               "802c0876-571a-4844-aa47-5344d808b9ce", std::optional<UUId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// the answer to CallPing; no field.
class RPCPacketReturnPong final
    : public RPCPacketOf<RPCPacketReturnPong, "ReturnPong", "94a13ea5-0ba1-4baa-8d40-c7b35d9eedcf"> {};

// (count=N).
class RPCPacketReturnSetOfBlobId final
    : public RPCPacketReturnOf<RPCPacketReturnSetOfBlobId, "ReturnSetOfBlobId", "c0d3592d-6602-4d2c-ab4c-d26ebd79ced6",
                               std::set<BlobId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (count=N).
class RPCPacketReturnSetOfCommitId final
    : public RPCPacketReturnOf<RPCPacketReturnSetOfCommitId, "ReturnSetOfCommitId",
                               "6beb8e29-308b-484d-9306-237e1b405ee7", std::set<CommitId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (count=N).
class RPCPacketReturnSetOfUUId final
    : public RPCPacketReturnOf<RPCPacketReturnSetOfUUId, "ReturnSetOfUUId", "3285d794-8e0b-4d35-92b0-abbf63d3c1db",
                               std::set<UUId>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (<text>).
class RPCPacketReturnString final : public RPCPacketReturnOf<RPCPacketReturnString, "ReturnString",
                                                             "a0af999c-566a-4e99-9530-fc27172eaaee", std::string> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// ({uuid}).
class RPCPacketReturnUUId final
    : public RPCPacketReturnOf<RPCPacketReturnUUId, "ReturnUUId", "eaf77e55-8613-4495-968d-c52ee5d2ee62", UUId> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// one value encoded beforehand; (size=N).
class RPCPacketReturnValue final
    : public RPCPacketReturnOf<RPCPacketReturnValue, "ReturnValue", "95b9d325-600b-4955-8318-8e9434de16ac", Blob> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (count=N).
class RPCPacketReturnVectorOfBlobData final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfBlobData, "ReturnVectorOfBlobData",
                               "5097682e-8a87-4410-9c63-1893abba8e96", std::vector<std::shared_ptr<BlobData>>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (count=N).
class RPCPacketReturnVectorOfBlobInfo final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfBlobInfo, "ReturnVectorOfBlobInfo",
                               "447db0b9-3307-4c93-b4fd-954e176f7a06", std::vector<std::shared_ptr<BlobInfo>>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (count=N).
class RPCPacketReturnVectorOfCommitData final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfCommitData, "ReturnVectorOfCommitData",
                               "61848ea0-be00-421e-a0d0-555554cb13fe", std::vector<std::shared_ptr<CommitData>>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (count=N).
class RPCPacketReturnVectorOfKey final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfKey, "ReturnVectorOfKey", "512304cd-5a9e-4fcd-84ff-959182206c7f",
                               std::vector<RPCKey>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// (count=N).
class RPCPacketReturnVectorOfString final
    : public RPCPacketReturnOf<RPCPacketReturnVectorOfString, "ReturnVectorOfString",
                               "667205eb-1a75-4a6d-bb6e-c0065c42af94", std::vector<std::string>> {
    using RPCPacketReturnOf::RPCPacketReturnOf;
};

// no field.
class RPCPacketReturnVoid final
    : public RPCPacketOf<RPCPacketReturnVoid, "ReturnVoid", "2849cd83-ba8d-4619-9bd5-0100ed1d52f7"> {};

} // namespace Korvid
