#include "Korvid_RPCPacketAttachmentCalls.h"

namespace Korvid {

namespace {

std::string bytesText(const char* label, const Blob& blob) {
    return std::string(", ") + label + "=" + std::to_string(blob.size());
}

std::string positionText(const char* label, const UUId& position) {
    return std::string(", ") + label + "=" + position.bracedRepresentation();
}

} // namespace

std::string RPCPacketCallAttachmentGettingKeys::representation() const {
    return name() + "(a.RId=" + attachmentRuntimeId().bracedRepresentation() + ")";
}

std::string RPCPacketCallAttachmentGettingHas::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + ")";
}

std::string RPCPacketCallAttachmentGettingGet::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) +
           positionText("cID", key().conceptRuntimeId) + ")";
}

std::string RPCPacketCallAttachmentMutatingSet::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("tb", typeBlob()) +
           bytesText("vb", valueBlob()) + ")";
}

std::string RPCPacketCallAttachmentMutatingDiff::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("tb", typeBlob()) +
           bytesText("vb", valueBlob()) + ", rec=" + (recursive() ? "1" : "0") + ")";
}

std::string RPCPacketCallAttachmentMutatingInsertInXArray::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
           positionText("bp", beforePosition()) + positionText("np", newPosition()) + bytesText("tb", typeBlob()) +
           bytesText("vb", valueBlob()) + ")";
}

std::string RPCPacketCallAttachmentMutatingUpdateInXArray::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
           positionText("po", position()) + bytesText("tb", typeBlob()) + bytesText("vb", valueBlob()) + ")";
}

std::string RPCPacketCallAttachmentMutatingRemoveInXArray::representation() const {
    return name() + "(" + attachmentKeyText(attachmentRuntimeId(), key()) + bytesText("pb", pathBlob()) +
           positionText("po", position()) + ")";
}

} // namespace Korvid
