// Writes the records packets carry: errors, optionals, keys, sets, vectors, blob and commit data.
#include "Korvid_StreamWritingHelper.h"

#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_DefinitionsWriter.h"
#include "Korvid_Error.h"
#include "Korvid_RPCKey.h"
#include "Korvid_StreamWriting.h"

namespace Korvid {

namespace {

// The count form: the element count, then each element in order.
template <class Container, class WriteOne>
void writeCounted(const Container& container, const std::shared_ptr<StreamWriting>& writer, const WriteOne& writeOne) {
    // The count goes out even for an empty container, so an empty set is a lone 0 on the stream. A
    // container of three ids gives 3, then the three ids with nothing between them. Changing this
    // form changes every set, vector and map below.
    writer->writeUInt64(container.size());
    for (const auto& element : container)
        writeOne(element);
}

// The presence form: false alone, or true and the value.
template <class Pointer, class WriteValue>
void writePresent(const Pointer& value, const std::shared_ptr<StreamWriting>& writer, const WriteValue& writeValue) {
    // Both std::optional and std::shared_ptr convert to bool only explicitly, hence the cast. It
    // asks whether a value is there, not what it is: an optional holding 0 or an empty text still
    // writes true.
    writer->writeBool(static_cast<bool>(value));
    if (value)
        writeValue(*value);
}

} // namespace

// The four texts that place the error come first and the message last. All five are plain strings,
// so only their order tells a reader which is which.
void StreamWritingHelper::writeError(const Error& value, const std::shared_ptr<StreamWriting>& writer) {
    writer->writeString(value.hostname());
    writer->writeString(value.processName());
    writer->writeString(value.component());
    writer->writeString(value.domain());
    // The unsigned steps cut the code to its low 32 bits, and the last cast keeps that bit pattern
    // as a signed number. A code of -1 stays -1, while 4294967297 goes out as 1, so codes outside
    // the int32 range do not survive the trip.
    writer->writeInt32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.code()))));
    writer->writeString(value.message());
}

void StreamWritingHelper::writeOptionalString(const std::optional<std::string>& value,
                                              const std::shared_ptr<StreamWriting>& writer) {
    // A present but empty text writes true and then an empty string, which keeps it distinct from
    // an absent one, written as false alone.
    writePresent(value, writer, [&](const std::string& text) { writer->writeString(text); });
}

void StreamWritingHelper::writeOptionalCommitId(const std::optional<CommitId>& value,
                                                const std::shared_ptr<StreamWriting>& writer) {
    writePresent(value, writer, [&](const CommitId& id) { writer->writeCommitId(id); });
}

void StreamWritingHelper::writeOptionalUUId(const std::optional<UUId>& value,
                                            const std::shared_ptr<StreamWriting>& writer) {
    writePresent(value, writer, [&](const UUId& id) { writer->writeUUId(id); });
}

void StreamWritingHelper::writeOptionalInt64(const std::optional<int64_t>& value,
                                             const std::shared_ptr<StreamWriting>& writer) {
    writePresent(value, writer, [&](int64_t number) { writer->writeInt64(number); });
}

void StreamWritingHelper::writeOptionalBlob(const std::optional<Blob>& value,
                                            const std::shared_ptr<StreamWriting>& writer) {
    writePresent(value, writer, [&](const Blob& blob) { writer->writeBlob(blob); });
}

void StreamWritingHelper::writeTransactionMode(const TransactionMode& value,
                                               const std::shared_ptr<StreamWriting>& writer) {
    // One byte holds the mode, so its numeric value must stay between 0 and 255 to come back
    // unchanged; 257 would go out as 1.
    writer->writeUInt8(static_cast<uint8_t>(static_cast<int32_t>(value)));
}

void StreamWritingHelper::writeBlobLayout(const BlobLayout& value, const std::shared_ptr<StreamWriting>& writer) {
    // The layout is always these two bytes, the data type narrowed to the first. The blob records
    // below embed it without a flag.
    writer->writeUInt8(static_cast<uint8_t>(static_cast<int32_t>(value.dataType)));
    writer->writeUInt8(value.components);
}

void StreamWritingHelper::writeKey(const RPCKey& value, const std::shared_ptr<StreamWriting>& writer) {
    // Both ids have the same form on the stream, so swapping these two lines would still read back
    // without an error, with the ids exchanged.
    writer->writeUUId(value.instanceId);
    writer->writeUUId(value.conceptRuntimeId);
}

void StreamWritingHelper::writeSetOfBlobId(const std::set<BlobId>& value,
                                           const std::shared_ptr<StreamWriting>& writer) {
    writeCounted(value, writer, [&](const BlobId& id) { writer->writeBlobId(id); });
}

void StreamWritingHelper::writeSetOfCommitId(const std::set<CommitId>& value,
                                             const std::shared_ptr<StreamWriting>& writer) {
    writeCounted(value, writer, [&](const CommitId& id) { writer->writeCommitId(id); });
}

void StreamWritingHelper::writeSetOfUUId(const std::set<UUId>& value, const std::shared_ptr<StreamWriting>& writer) {
    // The memberships and the definitions' extend info are built from this form too, so a change
    // here changes those records.
    writeCounted(value, writer, [&](const UUId& id) { writer->writeUUId(id); });
}

void StreamWritingHelper::writeVectorOfUUId(const std::vector<UUId>& value,
                                            const std::shared_ptr<StreamWriting>& writer) {
    // The bytes take the same form as a set's, but a vector keeps its own order and any
    // duplicates, and both are written as they stand.
    writeCounted(value, writer, [&](const UUId& id) { writer->writeUUId(id); });
}

void StreamWritingHelper::writeVectorOfString(const std::vector<std::string>& value,
                                              const std::shared_ptr<StreamWriting>& writer) {
    writeCounted(value, writer, [&](const std::string& text) { writer->writeString(text); });
}

void StreamWritingHelper::writeVectorOfKey(const std::vector<RPCKey>& value,
                                           const std::shared_ptr<StreamWriting>& writer) {
    // A key has no flag or count of its own: two keys are the count 2 followed by four ids.
    writeCounted(value, writer, [&](const RPCKey& key) { writeKey(key, writer); });
}

void StreamWritingHelper::writeMemberships(const Memberships& value, const std::shared_ptr<StreamWriting>& writer) {
    // Each entry is its key and then a whole counted set. One key with two members gives 1, the
    // key, 2 and the two members; a key with no members is still written, followed by 0.
    writeCounted(value, writer, [&](const auto& entry) {
        writer->writeUUId(entry.first);
        writeSetOfUUId(entry.second, writer);
    });
}

void StreamWritingHelper::writeBlobStatistics(const std::shared_ptr<BlobStatistics>& value,
                                              const std::shared_ptr<StreamWriting>& writer) {
    // A null record is a single false. The four numbers share one type, so their order is all that
    // identifies them.
    writePresent(value, writer, [&](const BlobStatistics& statistics) {
        writer->writeUInt64(statistics.count());
        writer->writeUInt64(statistics.totalSize());
        writer->writeUInt64(statistics.minSize());
        writer->writeUInt64(statistics.maxSize());
    });
}

void StreamWritingHelper::writeBlobInfo(const std::shared_ptr<BlobInfo>& value,
                                        const std::shared_ptr<StreamWriting>& writer) {
    writePresent(value, writer, [&](const BlobInfo& info) {
        writer->writeBlobId(info.blobId());
        writeBlobLayout(info.blobLayout(), writer);
        writer->writeUInt64(info.size());
        writer->writeBool(info.chunked());
        writer->writeInt64(info.rowId());
    });
}

void StreamWritingHelper::writeVectorOfBlobInfo(const std::vector<std::shared_ptr<BlobInfo>>& value,
                                                const std::shared_ptr<StreamWriting>& writer) {
    // A null entry is counted and written as its own false, so the count matches the records that
    // follow and positions in the vector are kept.
    writeCounted(value, writer, [&](const std::shared_ptr<BlobInfo>& info) { writeBlobInfo(info, writer); });
}

void StreamWritingHelper::writeBlobData(const std::shared_ptr<BlobData>& value,
                                        const std::shared_ptr<StreamWriting>& writer) {
    // Id and layout go ahead of the bytes, so a reader knows both before it takes the blob.
    writePresent(value, writer, [&](const BlobData& data) {
        writer->writeBlobId(data.blobId());
        writeBlobLayout(data.blobLayout(), writer);
        writer->writeBlob(data.blob());
    });
}

void StreamWritingHelper::writeVectorOfBlobData(const std::vector<std::shared_ptr<BlobData>>& value,
                                                const std::shared_ptr<StreamWriting>& writer) {
    writeCounted(value, writer, [&](const std::shared_ptr<BlobData>& data) { writeBlobData(data, writer); });
}

void StreamWritingHelper::writeDefinitions(const std::shared_ptr<Definitions>& value,
                                           const std::shared_ptr<StreamWriting>& writer) {
    // The presence form is spelled out here because DefinitionsWriter takes the shared pointer
    // itself, where writePresent would hand over a plain reference.
    writer->writeBool(static_cast<bool>(value));
    if (value)
        DefinitionsWriter::write(value, writer);
}

void StreamWritingHelper::writeDefinitionsExtendInfo(const DefinitionsExtendInfo& value,
                                                     const std::shared_ptr<StreamWriting>& writer) {
    // The five sets look alike on the stream, so their order must match the reader's exactly.
    // Empty ones still write their count: an extend info with nothing in it is six zeros, the last
    // for the memberships.
    writeSetOfUUId(value.conceptRuntimeIds, writer);
    writeSetOfUUId(value.clubRuntimeIds, writer);
    writeSetOfUUId(value.enumerationRuntimeIds, writer);
    writeSetOfUUId(value.structureRuntimeIds, writer);
    writeSetOfUUId(value.attachmentRuntimeIds, writer);
    writeMemberships(value.memberships, writer);
}

void StreamWritingHelper::writeCommitHeader(const std::shared_ptr<CommitHeader>& value,
                                            const std::shared_ptr<StreamWriting>& writer) {
    // The parent and target ids carry no flags of their own; both are written for each present
    // header, whatever its commit type.
    writePresent(value, writer, [&](const CommitHeader& header) {
        writer->writeCommitId(header.commitId());
        writer->writeCommitId(header.parentCommitId());
        writer->writeDouble(header.timestamp());
        writer->writeString(header.label());
        // The commit type takes a full int32, unlike the transaction mode and blob data type,
        // which are cut to one byte.
        writer->writeInt32(static_cast<int32_t>(header.commitType()));
        writer->writeCommitId(header.targetCommitId());
    });
}

void StreamWritingHelper::writeCommitData(const std::shared_ptr<CommitData>& value,
                                          const std::shared_ptr<StreamWriting>& writer) {
    // The header brings its own flag inside this one. Commit data whose header is null is
    // therefore true, false and then the blob.
    writePresent(value, writer, [&](const CommitData& data) {
        writeCommitHeader(data.header(), writer);
        writer->writeBlob(data.data());
    });
}

void StreamWritingHelper::writeVectorOfCommitData(const std::vector<std::shared_ptr<CommitData>>& value,
                                                  const std::shared_ptr<StreamWriting>& writer) {
    writeCounted(value, writer, [&](const std::shared_ptr<CommitData>& data) { writeCommitData(data, writer); });
}

void StreamWritingHelper::writeCommitSyncData(const std::shared_ptr<CommitSyncData>& value,
                                              const std::shared_ptr<StreamWriting>& writer) {
    // Codec name and digest precede the commits, so a reader has both in hand before the first
    // commit arrives. With no commits, the record ends in a count of 0.
    writePresent(value, writer, [&](const CommitSyncData& sync) {
        writer->writeString(sync.codecName());
        writer->writeString(sync.definitionsHexDigest());
        writeVectorOfCommitData(sync.commitDatas(), writer);
    });
}

} // namespace Korvid
