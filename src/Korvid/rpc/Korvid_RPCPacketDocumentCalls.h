#pragma once

// The document requests of a flat database, the two that prepare a database
// connection, and two of the three that measure a commit database connection
// (CallUploadData has a file of its own). Keys and documents are never shown
// in trace texts. The comment before each class gives the reply the client
// requires and the trace text.

#include "Korvid_RPCPacketOf.h"

namespace Korvid {

// keys -> ReturnVectorOfKey. CallKeysInAttachment({attachment}).
class RPCPacketCallKeysInAttachment final : public RPCPacketOf<RPCPacketCallKeysInAttachment, "CallKeysInAttachment",
                                                               "3c5cb735-928e-4e80-bc46-954dc87cd52b", UUId> {
public:
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    std::string representation() const override;
};

// has -> ReturnBool. CallHasInAttachment({attachment}).
class RPCPacketCallHasInAttachment final : public RPCPacketOf<RPCPacketCallHasInAttachment, "CallHasInAttachment",
                                                              "c3b724b3-68c9-4a86-90f9-e8ddb5c2ea23", UUId, RPCKey> {
public:
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override;
};

// get -> ReturnOptionalBlob (the encoded document). CallGetInAttachment({attachment}).
class RPCPacketCallGetInAttachment final : public RPCPacketOf<RPCPacketCallGetInAttachment, "CallGetInAttachment",
                                                              "192b4990-0908-4ef4-9a82-1671851a07de", UUId, RPCKey> {
public:
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override;
};

// set -> ReturnBool; `data` is the document encoded with the database's codec.
// CallSetInAttachment({attachment}).
class RPCPacketCallSetInAttachment final
    : public RPCPacketOf<RPCPacketCallSetInAttachment, "CallSetInAttachment", "65d59112-2473-43d2-869e-4425d55bfed8",
                         UUId, RPCKey, Blob> {
public:
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    const Blob& data() const { return field<2>(); }
    std::string representation() const override;
};

// del -> ReturnBool. CallDelInAttachment({attachment}).
class RPCPacketCallDelInAttachment final : public RPCPacketOf<RPCPacketCallDelInAttachment, "CallDelInAttachment",
                                                              "59bfaf69-26c7-496a-aac7-18829818a668", UUId, RPCKey> {
public:
    using RPCPacketOf::RPCPacketOf;
    const UUId& attachmentRuntimeId() const { return field<0>(); }
    const RPCKey& key() const { return field<1>(); }
    std::string representation() const override;
};

// The names of the server's databases -> ReturnVectorOfString.
class RPCPacketCallDatabases final
    : public RPCPacketOf<RPCPacketCallDatabases, "CallDatabases", "6f9c1c93-4c7c-417a-a71c-9ea13cad530f"> {};

// Selects the database of every later request -> ReturnVoid.
// CallSetDatabase(<name as held>), "()" for an empty name.
class RPCPacketCallSetDatabase final : public RPCPacketOf<RPCPacketCallSetDatabase, "CallSetDatabase",
                                                          "f1a042e0-bbbd-47be-ab91-c8ed70ccc9fe", std::string> {
public:
    using RPCPacketOf::RPCPacketOf;
    const std::string& databaseName() const { return field<0>(); }
    std::string representation() const override;
};

// Latency -> ReturnPong, answered without the database.
class RPCPacketCallPing final
    : public RPCPacketOf<RPCPacketCallPing, "CallPing", "4699f1b4-1efb-4163-a5fb-3b8bd69aafcc"> {};

// `size` zero bytes from the server -> ReturnOptionalBlob holding them.
// CallDownloadData(size=N).
class RPCPacketCallDownloadData final : public RPCPacketOf<RPCPacketCallDownloadData, "CallDownloadData",
                                                           "20d3e400-612d-48bf-a929-a1d3c24d6f2c", uint64_t> {
public:
    using RPCPacketOf::RPCPacketOf;
    uint64_t size() const { return field<0>(); }
    std::string representation() const override;
};

} // namespace Korvid
