#pragma once

// The document requests of a flat database, the two that prepare a database
// connection, and two of the three that measure a commit database connection
// (CallUploadData has a file of its own). Keys and documents are never shown
// in trace texts. Each class names its reply; the comment before it gives
// its trace text.

#include "Korvid_RPCPacketOf.h"
#include "Korvid_RPCPacketReturns.h"

namespace Korvid {

// keys: CallKeysInAttachment({attachment}).
class RPCPacketCallKeysInAttachment final : public RPCPacketOf<RPCPacketCallKeysInAttachment, "CallKeysInAttachment",
                                                               "3c5cb735-928e-4e80-bc46-954dc87cd52b", UUId> {
public:
    using Reply = RPCPacketReturnVectorOfKey;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    std::string representation() const override;
};

// has: CallHasInAttachment({attachment}).
class RPCPacketCallHasInAttachment final : public RPCPacketOf<RPCPacketCallHasInAttachment, "CallHasInAttachment",
                                                              "c3b724b3-68c9-4a86-90f9-e8ddb5c2ea23", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override;
};

// get, answered with the encoded document. CallGetInAttachment({attachment}).
class RPCPacketCallGetInAttachment final : public RPCPacketOf<RPCPacketCallGetInAttachment, "CallGetInAttachment",
                                                              "192b4990-0908-4ef4-9a82-1671851a07de", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnOptionalBlob;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override;
};

// set: `data` is the document encoded with the database's codec.
// CallSetInAttachment({attachment}).
class RPCPacketCallSetInAttachment final
    : public RPCPacketOf<RPCPacketCallSetInAttachment, "CallSetInAttachment", "65d59112-2473-43d2-869e-4425d55bfed8",
                         UUId, RPCKey, Blob> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& data() const { return field<2>(); }
    std::string representation() const override;
};

// del: CallDelInAttachment({attachment}).
class RPCPacketCallDelInAttachment final : public RPCPacketOf<RPCPacketCallDelInAttachment, "CallDelInAttachment",
                                                              "59bfaf69-26c7-496a-aac7-18829818a668", UUId, RPCKey> {
public:
    using Reply = RPCPacketReturnBool;
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override;
};

// The names of the server's databases.
class RPCPacketCallDatabases final
    : public RPCPacketOf<RPCPacketCallDatabases, "CallDatabases", "6f9c1c93-4c7c-417a-a71c-9ea13cad530f"> {
public:
    using Reply = RPCPacketReturnVectorOfString;
};

// Selects the database of every later request.
// CallSetDatabase(<name as held>), "()" for an empty name.
class RPCPacketCallSetDatabase final : public RPCPacketOf<RPCPacketCallSetDatabase, "CallSetDatabase",
                                                          "f1a042e0-bbbd-47be-ab91-c8ed70ccc9fe", std::string> {
public:
    using Reply = RPCPacketReturnVoid;
    using RPCPacketOf::RPCPacketOf;
    const std::string& databaseName() const { return field<0>(); }
    std::string representation() const override;
};

// Latency, answered without the database.
class RPCPacketCallPing final
    : public RPCPacketOf<RPCPacketCallPing, "CallPing", "4699f1b4-1efb-4163-a5fb-3b8bd69aafcc"> {
public:
    using Reply = RPCPacketReturnPong;
};

// `size` zero bytes from the server, in the reply's optional blob.
// CallDownloadData(size=N).
class RPCPacketCallDownloadData final : public RPCPacketOf<RPCPacketCallDownloadData, "CallDownloadData",
                                                           "20d3e400-612d-48bf-a929-a1d3c24d6f2c", uint64_t> {
public:
    using Reply = RPCPacketReturnOptionalBlob;
    using RPCPacketOf::RPCPacketOf;
    uint64_t size() const { return field<0>(); }
    std::string representation() const override;
};

} // namespace Korvid
