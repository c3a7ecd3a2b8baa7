// The base of every RPC packet: its kind and name, and the helpers that build its trace representation.
#include "Korvid_RPCPacket.h"

#include "Korvid_BlobLayout.h"
#include "Korvid_RPCKey.h"
#include "Korvid_StreamWriting.h"

namespace Korvid {

namespace {

// A layout as read from a peer may name no data type: its trace text must
// still be written, so an unknown one shows as "???".
std::string layoutText(const BlobLayout& blobLayout) {
    const auto code = static_cast<int32_t>(blobLayout.dataType);
    if (code < 0 || code > static_cast<int32_t>(BlobLayout::DataType::Double))
        return "?\?\?-" + std::to_string(static_cast<unsigned>(blobLayout.components));
    return blobLayout.representation();
}

} // namespace

RPCPacket::RPCPacket(const UUId& kind, std::string name) : _kind(kind), _name(std::move(name)) {}

RPCPacket::~RPCPacket() = default;

// A packet with fields must override this, or they are left out of the message without an error.
void RPCPacket::encode(const std::shared_ptr<StreamWriting>&) const {}

std::string RPCPacket::representation() const { return _name; }

// The text goes in as it is, with nothing escaped.
std::string RPCPacket::representationText(const std::string& text) const { return _name + "(" + text + ")"; }

std::string RPCPacket::representationBlobId(const BlobId& blobId) const { return representationText(blobId.encoded()); }

std::string RPCPacket::representationCommitId(const CommitId& commitId) const {
    return representationText(commitId.encoded());
}

std::string RPCPacket::representationUUId(const UUId& uuid) const {
    return representationText(uuid.bracedRepresentation());
}

std::string RPCPacket::representationNil() const { return _name + "(nil)"; }

std::string RPCPacket::representationCount(uint64_t count) const {
    return _name + "(count=" + std::to_string(count) + ")";
}

std::string RPCPacket::representationSize(uint64_t size) const { return _name + "(size=" + std::to_string(size) + ")"; }

// The layout goes through layoutText, so BlobLayout::representation is called only for a data type
// within range.
std::string RPCPacket::representationBlobLayout(const BlobLayout& blobLayout, uint64_t size) const {
    return _name + "(blobLayout=" + layoutText(blobLayout) + ", size=" + std::to_string(size) + ")";
}

std::string RPCPacket::representationBlobIdLayout(const BlobId& blobId, const BlobLayout& blobLayout,
                                                  uint64_t size) const {
    return _name + "(blobId=" + blobId.encoded() + ", blobLayout=" + layoutText(blobLayout) +
           ", size=" + std::to_string(size) + ")";
}

// Size comes before offset, in the parameters as in the text. Both are uint64_t, so swapped
// arguments would compile and only the trace would show it.
std::string RPCPacket::representationBlobIdRange(const BlobId& blobId, uint64_t size, uint64_t offset) const {
    return _name + "(blobId=" + blobId.encoded() + ", size=" + std::to_string(size) +
           ", offset=" + std::to_string(offset) + ")";
}

// Gives the inner text alone, without name or parentheses, so that a caller can append further
// values before closing it.
std::string RPCPacket::attachmentKeyText(const UUId& attachmentRuntimeId, const RPCKey& key) {
    return "a.RId=" + attachmentRuntimeId.bracedRepresentation() + ", k.Id=" + key.instanceId.bracedRepresentation() +
           ", k.RId=" + key.conceptRuntimeId.bracedRepresentation();
}

// The leading comma and space mean this piece must follow another value, as it follows
// attachmentKeyText below; idText works the same way.
std::string RPCPacket::bytesText(const char* label, const Blob& blob) {
    return std::string(", ") + label + "=" + std::to_string(blob.size());
}

std::string RPCPacket::idText(const char* label, const UUId& id) {
    return std::string(", ") + label + "=" + id.bracedRepresentation();
}

// Blobs of 12, 3 and 40 bytes end the line with ", pb=12, tb=3, vb=40)". Their contents are never
// read, so the line stays short however large the value is.
std::string RPCPacket::representationKeyPathValue(const UUId& attachmentRuntimeId, const RPCKey& key,
                                                  const Blob& pathBlob, const Blob& typeBlob,
                                                  const Blob& valueBlob) const {
    return _name + "(" + attachmentKeyText(attachmentRuntimeId, key) + bytesText("pb", pathBlob) +
           bytesText("tb", typeBlob) + bytesText("vb", valueBlob) + ")";
}

} // namespace Korvid
