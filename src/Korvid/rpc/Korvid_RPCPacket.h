#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class BlobLayout;
class StreamWriting;
struct RPCKey;

// The base of every packet: its kind, which travels in the message header and
// selects the decoder, and its name, which never travels and names the packet
// in traces and errors. Not abstract: a packet without fields keeps `encode`
// (nothing written) and `representation` (the name alone). Packets are held
// through shared pointers and not changed once made, except that a receiver
// may move a reply's payload out (see RPCSideClientCall).
class RPCPacket {
public:
    RPCPacket(const UUId& kind, std::string name);
    virtual ~RPCPacket();

    RPCPacket(const RPCPacket&) = delete;
    RPCPacket& operator=(const RPCPacket&) = delete;

    // The fields, in order, each with its own stream operation; no kind, name,
    // count or terminator. A blob written must live as long as the packet:
    // a connection sends a large one from where it lies.
    virtual void encode(const std::shared_ptr<StreamWriting>& writer) const;
    // One line of trace text.
    virtual std::string representation() const;

    const UUId& kind() const { return _kind; }
    const std::string& name() const { return _name; }

protected:
    // Each is the name directly followed by the text in the comment. A layout
    // shows as float-3, one that names no data type as ???-3: a trace line is
    // written for every packet a peer sends.
    // "(" text ")"
    std::string representationText(const std::string& text) const;
    // "(" 40 hex digits ")"
    std::string representationBlobId(const BlobId& blobId) const;
    std::string representationCommitId(const CommitId& commitId) const;
    // "(" {braced uuid} ")"
    std::string representationUUId(const UUId& uuid) const;
    // "(nil)"
    std::string representationNil() const;
    // "(count=" n ")"
    std::string representationCount(uint64_t count) const;
    // "(size=" n ")"
    std::string representationSize(uint64_t size) const;
    // "(blobLayout=" layout ", size=" n ")"
    std::string representationBlobLayout(const BlobLayout& blobLayout, uint64_t size) const;
    // "(blobId=" hex ", blobLayout=" layout ", size=" n ")"
    std::string representationBlobIdLayout(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size) const;
    // "(blobId=" hex ", size=" n ", offset=" m ")"
    std::string representationBlobIdRange(const BlobId& blobId, uint64_t size, uint64_t offset) const;
    // "(a.RId={a}, k.Id={i}, k.RId={c}, pb=n, tb=n, vb=n)": blobs by their
    // byte counts only.
    std::string representationKeyPathValue(const UUId& attachmentRuntimeId, const RPCKey& key, const Blob& pathBlob,
                                           const Blob& typeBlob, const Blob& valueBlob) const;
    // "a.RId={a}, k.Id={i}, k.RId={c}": the start the attachment packets share.
    static std::string attachmentKeyText(const UUId& attachmentRuntimeId, const RPCKey& key);
    // ", " label "=" the blob's byte count, and ", " label "=" {braced uuid}:
    // the further values of the attachment packets.
    static std::string bytesText(const char* label, const Blob& blob);
    static std::string idText(const char* label, const UUId& id);

private:
    UUId _kind;
    std::string _name;
};

} // namespace Korvid
