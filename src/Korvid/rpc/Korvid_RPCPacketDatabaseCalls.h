#pragma once

// The requests of the operations both database interfaces share, from
// beginTransaction to readBlob, and delBlob of the flat database: one class
// per operation, fields in wire order, each naming its reply. The comment
// before a class gives its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturns.h"

namespace Korvid {

// CallBeginTransaction(Deferred), "???" for a mode above 2.
class RPCPacketCallBeginTransaction final
    : public RPCPacketOf<RPCPacketCallBeginTransaction, "CallBeginTransaction", "41ab4790-010a-440b-98ff-b808a97a2797",
                         TransactionMode> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    TransactionMode mode() const { return field<0>(); }
    std::string representation() const override;
};

class RPCPacketCallCommit final
    : public RPCPacketOf<RPCPacketCallCommit, "CallCommit", "8481378c-8031-44ec-bfa5-6a5278bc6f04"> {
public:
    using Reply = RPCPacketReturnVoid;
};

class RPCPacketCallRollback final
    : public RPCPacketOf<RPCPacketCallRollback, "CallRollback", "07643e11-5878-4b71-b315-4aa4c1396cfa"> {
public:
    using Reply = RPCPacketReturnVoid;
};

class RPCPacketCallInTransaction final
    : public RPCPacketOf<RPCPacketCallInTransaction, "CallInTransaction", "48b1072d-7c9e-4c3a-8615-6d02eb06dac4"> {
public:
    using Reply = RPCPacketReturnBool;
};

class RPCPacketCallDataVersion final
    : public RPCPacketOf<RPCPacketCallDataVersion, "CallDataVersion", "61f9236e-52e5-493c-a0c3-e0d76a492df6"> {
public:
    using Reply = RPCPacketReturnInt64;
};

class RPCPacketCallPath final
    : public RPCPacketOf<RPCPacketCallPath, "CallPath", "370d2c1b-5281-44ef-98ae-8152f62e50c6"> {
public:
    using Reply = RPCPacketReturnString;
};

class RPCPacketCallCodecName final
    : public RPCPacketOf<RPCPacketCallCodecName, "CallCodecName", "dca55759-86c3-446a-b4f7-ab88a7dc1c0f"> {
public:
    using Reply = RPCPacketReturnString;
};

class RPCPacketCallUUId final
    : public RPCPacketOf<RPCPacketCallUUId, "CallUUId", "a85e8540-cd9c-40a6-9b29-a5080107fee9"> {
public:
    using Reply = RPCPacketReturnUUId;
};

class RPCPacketCallDocumentation final
    : public RPCPacketOf<RPCPacketCallDocumentation, "CallDocumentation", "6a82da1c-9ce6-4696-a68f-e5cc53bbdb4c"> {
public:
    using Reply = RPCPacketReturnString;
};

class RPCPacketCallDefinitions final
    : public RPCPacketOf<RPCPacketCallDefinitions, "CallDefinitions", "375fab9b-2ef0-4523-8558-41ae720d719c"> {
public:
    using Reply = RPCPacketReturnDefinitions;
};

// The definitions may be null (sent absent);
// the trace text is the name alone either way.
class RPCPacketCallExtendDefinitions final
    : public RPCPacketOf<RPCPacketCallExtendDefinitions, "CallExtendDefinitions",
                         "3f969b7e-1a36-4233-9d2a-4b049330f28d", std::shared_ptr<Definitions>> {
public:
    using Reply = RPCPacketReturnDefinitionsExtendInfo;
    using RPCPacketOf::RPCPacketOf;
    const std::shared_ptr<Definitions>& definitions() const { return field<0>(); }
};

class RPCPacketCallDefinitionsHexDigest final
    : public RPCPacketOf<RPCPacketCallDefinitionsHexDigest, "CallDefinitionsHexDigest",
                         "22fe6e16-6494-4679-b731-f3241301d49e"> {
public:
    using Reply = RPCPacketReturnString;
};

class RPCPacketCallBlobStatistics final
    : public RPCPacketOf<RPCPacketCallBlobStatistics, "CallBlobStatistics", "fa3cec40-4267-46bf-bf4d-ec3cdf7623d3"> {
public:
    using Reply = RPCPacketReturnBlobStatistics;
};

class RPCPacketCallBlobIds final
    : public RPCPacketOf<RPCPacketCallBlobIds, "CallBlobIds", "5d5d26d7-3f82-4bbb-9255-b59e93077d65"> {
public:
    using Reply = RPCPacketReturnSetOfBlobId;
};

// CallBlobInfo(<hex>).
class RPCPacketCallBlobInfo final
    : public RPCPacketOf<RPCPacketCallBlobInfo, "CallBlobInfo", "9726c7c8-f7a6-4d62-8a57-14a0bd12d241", BlobId> {
public:
    using Reply = RPCPacketReturnBlobInfo;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    std::string representation() const override;
};

// CallBlobInfos(count=N).
class RPCPacketCallBlobInfos final : public RPCPacketOf<RPCPacketCallBlobInfos, "CallBlobInfos",
                                                        "737a7dd1-9e8a-41ef-8e20-087e70d2aef0", std::set<BlobId>> {
public:
    using Reply = RPCPacketReturnVectorOfBlobInfo;
    using RPCPacketOf::RPCPacketOf;
    const std::set<BlobId>& blobIds() const { return field<0>(); }
    std::string representation() const override;
};

// CallBlob(<hex>).
class RPCPacketCallBlob final
    : public RPCPacketOf<RPCPacketCallBlob, "CallBlob", "68422c3c-5687-4613-ba55-858d84db51d7", BlobId> {
public:
    using Reply = RPCPacketReturnOptionalBlob;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    std::string representation() const override;
};

// CallBlobRead(rowId=-5, size=0).
class RPCPacketCallBlobRead final : public RPCPacketOf<RPCPacketCallBlobRead, "CallBlobRead",
                                                       "35a21530-bc00-43b0-a838-8dd9c8447d32", int64_t, uint64_t> {
public:
    using Reply = RPCPacketReturnBlob;
    using RPCPacketOf::RPCPacketOf;
    int64_t rowId() const { return field<0>(); }
    uint64_t size() const { return field<1>(); }
    std::string representation() const override;
};

// createBlob: CallCreateBlobWithId(blobId=<hex>, blobLayout=float-3,
// size=<bytes of data>).
class RPCPacketCallCreateBlobWithId final
    : public RPCPacketOf<RPCPacketCallCreateBlobWithId, "CallCreateBlobWithId", "582ad65a-c637-4d28-8583-de843c0105d4",
                         BlobId, BlobLayout, Blob> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    const BlobLayout& blobLayout() const { return field<1>(); }
    const Blob& data() const { return field<2>(); }
    std::string representation() const override;
};

// CallBlobStreamCreate(blobLayout=float-3, size=N).
class RPCPacketCallBlobStreamCreate final
    : public RPCPacketOf<RPCPacketCallBlobStreamCreate, "CallBlobStreamCreate", "2e082567-667f-4aff-8bf5-acb870ba7fac",
                         BlobLayout, uint64_t> {
public:
    using Reply = RPCPacketReturnUUId;
    using RPCPacketOf::RPCPacketOf;
    const BlobLayout& blobLayout() const { return field<0>(); }
    uint64_t size() const { return field<1>(); }
    std::string representation() const override;
};

// CallBlobStreamWrite(streamId={uuid}, size=<bytes of data>, offset=M).
class RPCPacketCallBlobStreamWrite final
    : public RPCPacketOf<RPCPacketCallBlobStreamWrite, "CallBlobStreamWrite", "6b2bc841-475f-45f4-8acb-d396eae19be6",
                         UUId, Blob, uint64_t> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& streamId() const { return field<0>(); }
    const Blob& data() const { return field<1>(); }
    uint64_t offset() const { return field<2>(); }
    std::string representation() const override;
};

// CallBlobStreamClose(streamId={uuid}, blobId=<hex>).
class RPCPacketCallBlobStreamClose final : public RPCPacketOf<RPCPacketCallBlobStreamClose, "CallBlobStreamClose",
                                                              "b1357c29-31e8-4d97-b375-6964b1d0c9fa", UUId, BlobId> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& streamId() const { return field<0>(); }
    const BlobId& blobId() const { return field<1>(); }
    std::string representation() const override;
};

// CallBlobStreamDelete(streamId={uuid}).
class RPCPacketCallBlobStreamDelete final : public RPCPacketOf<RPCPacketCallBlobStreamDelete, "CallBlobStreamDelete",
                                                               "59846c5f-2689-4283-8f27-6632f5f1398f", UUId> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const UUId& streamId() const { return field<0>(); }
    std::string representation() const override;
};

// CallCreateZeroBlob(blobId=<hex>, blobLayout=float-3, size=N).
class RPCPacketCallCreateZeroBlob final
    : public RPCPacketOf<RPCPacketCallCreateZeroBlob, "CallCreateZeroBlob", "cb0e4108-87c8-43a7-9952-0310038a5f68",
                         BlobId, BlobLayout, uint64_t> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    const BlobLayout& blobLayout() const { return field<1>(); }
    uint64_t size() const { return field<2>(); }
    std::string representation() const override;
};

// CallWriteBlob(blobId=<hex>, size=<bytes of data>, offset=M).
class RPCPacketCallWriteBlob final
    : public RPCPacketOf<RPCPacketCallWriteBlob, "CallWriteBlob", "52554730-81dc-486e-954b-44d0794d1717", BlobId, Blob,
                         uint64_t> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    const Blob& data() const { return field<1>(); }
    uint64_t offset() const { return field<2>(); }
    std::string representation() const override;
};

// CallFreezeBlob(blobId=<hex>).
class RPCPacketCallFreezeBlob final
    : public RPCPacketOf<RPCPacketCallFreezeBlob, "CallFreezeBlob", "8a55f1bc-46c6-4116-a539-95c846518a3d", BlobId> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    std::string representation() const override;
};

// Size before offset, on the wire and in the text:
// CallReadBlob(blobId=<hex>, size=N, offset=M).
class RPCPacketCallReadBlob final
    : public RPCPacketOf<RPCPacketCallReadBlob, "CallReadBlob", "33662ad9-ec6b-4cf1-a480-8af4fd02e77b", BlobId,
                         uint64_t, uint64_t> {
public:
    using Reply = RPCPacketReturnBlob;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    uint64_t size() const { return field<1>(); }
    uint64_t offset() const { return field<2>(); }
    std::string representation() const override;
};

// The flat database's delBlob. CallDelBlob(<hex>).
class RPCPacketCallDelBlob final
    : public RPCPacketOf<RPCPacketCallDelBlob, "CallDelBlob", "35c18953-7e46-49d7-9412-2497d9ba8c38", BlobId> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const BlobId& blobId() const { return field<0>(); }
    std::string representation() const override;
};

} // namespace Korvid
