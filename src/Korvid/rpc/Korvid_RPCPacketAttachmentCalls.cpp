/*
 * Builds the trace text of attachment requests: the packet name, then in parentheses the
 * attachment's runtime id, the key where the packet has one, and the remaining fields in packet
 * order. Blobs go through one helper that shows only their byte count, ids through another that
 * prints them in braces. Both helpers begin with the comma, so their pieces can only follow a
 * first entry.
 */
#include "Korvid_RPCPacketAttachmentCalls.h"

namespace Korvid {

namespace {

// A 12-byte blob labelled "vb" gives ", vb=12"; an empty one still shows, as ", vb=0".
std::string bytesText(const char* label, const Blob& blob) {
    return std::string(", ") + label + "=" + std::to_string(blob.size());
}

std::string idText(const char* label, const UUId& id) {
    return std::string(", ") + label + "=" + id.bracedRepresentation();
}

} // namespace

// With no key to print, the id is the first entry and is written here without a leading comma.
std::string RPCPacketCallAttachmentGettingKeys::representation() const {
    return name() + "(a.RId=" + attachmentRuntimeId().bracedRepresentation() + ")";
}

std::string RPCPacketCallAttachmentGettingHas::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + ")";
}

std::string RPCPacketCallAttachmentGettingGet::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) +
           idText("cID", key().conceptRuntimeId) + ")";
}

std::string RPCPacketCallAttachmentMutatingSet::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("tb", typeBlob()) +
           bytesText("vb", valueBlob()) + ")";
}

std::string RPCPacketCallAttachmentMutatingDiff::representation() const {
    // The parentheses around the conditional are needed: + binds tighter than ?:, so without them
    // the whole text so far would become the condition.
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("tb", typeBlob()) +
           bytesText("vb", valueBlob()) + ", rec=" + (recursive() ? "1" : "0") + ")";
}

std::string RPCPacketCallAttachmentMutatingInsertInXArray::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
           idText("bp", beforePosition()) + idText("np", newPosition()) + bytesText("tb", typeBlob()) +
           bytesText("vb", valueBlob()) + ")";
}

std::string RPCPacketCallAttachmentMutatingUpdateInXArray::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
           idText("po", position()) + bytesText("tb", typeBlob()) + bytesText("vb", valueBlob()) + ")";
}

std::string RPCPacketCallAttachmentMutatingRemoveInXArray::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
           idText("po", position()) + ")";
}

} // namespace Korvid
