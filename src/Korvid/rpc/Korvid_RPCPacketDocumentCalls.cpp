/*
 * Builds the trace texts of the document requests and of two connection requests. A document
 * request shows its attachment's id alone, so requests of one class for different keys of the same
 * attachment give the same text.
 */
#include "Korvid_RPCPacketDocumentCalls.h"

namespace Korvid {

std::string RPCPacketCallKeysInAttachment::representation() const { return representationUUId(attachmentRuntimeId()); }

std::string RPCPacketCallHasInAttachment::representation() const { return representationUUId(attachmentRuntimeId()); }

std::string RPCPacketCallGetInAttachment::representation() const { return representationUUId(attachmentRuntimeId()); }

std::string RPCPacketCallSetInAttachment::representation() const { return representationUUId(attachmentRuntimeId()); }

std::string RPCPacketCallDelInAttachment::representation() const { return representationUUId(attachmentRuntimeId()); }

std::string RPCPacketCallSetDatabase::representation() const { return representationText(databaseName()); }

// This is the size field the request carries; no data is measured here.
std::string RPCPacketCallDownloadData::representation() const { return representationSize(size()); }

} // namespace Korvid
