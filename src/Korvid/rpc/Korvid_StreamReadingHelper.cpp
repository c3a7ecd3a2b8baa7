// Reads back the records packets carry, as StreamWritingHelper writes them, reserving no more than fits.
#include "Korvid_StreamReadingHelper.h"

#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsReader.h"
#include "Korvid_RPCKey.h"
#include "Korvid_StreamReading.h"

#include <algorithm>

namespace Korvid {

namespace {

// The presence form: a null pointer or an empty optional when the flag is
// false, else what `readValue` makes.
template <class Result, class ReadValue>
Result readPresent(const std::shared_ptr<StreamReading>& reader, const ReadValue& readValue) {
    if (!reader->readBool())
        return Result();
    return readValue();
}

// The count form into a vector, appending in stream order.
template <class Element, class ReadOne>
std::vector<Element> readVector(const std::shared_ptr<StreamReading>& reader, const ReadOne& readOne) {
    const uint64_t count = reader->readUInt64();
    std::vector<Element> elements;
    elements.reserve(StreamReadingHelper::reservation(count, *reader));
    for (uint64_t i = 0; i < count; ++i)
        elements.push_back(readOne());
    return elements;
}

// The count form into an ordered set; a repeated element is dropped.
template <class Element, class ReadOne>
std::set<Element> readSet(const std::shared_ptr<StreamReading>& reader, const ReadOne& readOne) {
    const uint64_t count = reader->readUInt64();
    std::set<Element> elements;
    for (uint64_t i = 0; i < count; ++i)
        elements.insert(readOne());
    return elements;
}

BlobLayout layoutOf(uint8_t dataType, uint8_t components) {
    return BlobLayout(static_cast<BlobLayout::DataType>(dataType), components);
}

} // namespace

uint64_t StreamReadingHelper::reservation(uint64_t count, const StreamReading& reader) {
    return std::min(count, reader.remaining());
}

Error StreamReadingHelper::readError(const std::shared_ptr<StreamReading>& reader) {
    std::string hostname = reader->readString();
    std::string processName = reader->readString();
    std::string component = reader->readString();
    std::string domain = reader->readString();
    const int32_t code = reader->readInt32();
    std::string message = reader->readString();
    return Error(std::move(hostname), std::move(processName), std::move(component), std::move(domain), code,
                 std::move(message));
}

std::optional<std::string> StreamReadingHelper::readOptionalString(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::optional<std::string>>(reader, [&] { return reader->readString(); });
}

std::optional<CommitId> StreamReadingHelper::readOptionalCommitId(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::optional<CommitId>>(reader, [&] { return reader->readCommitId(); });
}

std::optional<UUId> StreamReadingHelper::readOptionalUUId(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::optional<UUId>>(reader, [&] { return reader->readUUId(); });
}

std::optional<int64_t> StreamReadingHelper::readOptionalInt64(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::optional<int64_t>>(reader, [&] { return reader->readInt64(); });
}

std::optional<Blob> StreamReadingHelper::readOptionalBlob(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::optional<Blob>>(reader, [&] { return reader->readBlob(); });
}

TransactionMode StreamReadingHelper::readTransactionMode(const std::shared_ptr<StreamReading>& reader) {
    return static_cast<TransactionMode>(reader->readUInt8());
}

BlobLayout StreamReadingHelper::readBlobLayout(const std::shared_ptr<StreamReading>& reader) {
    const uint8_t dataType = reader->readUInt8();
    const uint8_t components = reader->readUInt8();
    return layoutOf(dataType, components);
}

RPCKey StreamReadingHelper::readKey(const std::shared_ptr<StreamReading>& reader) {
    const UUId instanceId = reader->readUUId();
    const UUId conceptRuntimeId = reader->readUUId();
    return RPCKey{instanceId, conceptRuntimeId};
}

std::set<BlobId> StreamReadingHelper::readSetOfBlobId(const std::shared_ptr<StreamReading>& reader) {
    return readSet<BlobId>(reader, [&] { return reader->readBlobId(); });
}

std::set<CommitId> StreamReadingHelper::readSetOfCommitId(const std::shared_ptr<StreamReading>& reader) {
    return readSet<CommitId>(reader, [&] { return reader->readCommitId(); });
}

std::set<UUId> StreamReadingHelper::readSetOfUUId(const std::shared_ptr<StreamReading>& reader) {
    return readSet<UUId>(reader, [&] { return reader->readUUId(); });
}

std::vector<UUId> StreamReadingHelper::readVectorOfUUId(const std::shared_ptr<StreamReading>& reader) {
    return readVector<UUId>(reader, [&] { return reader->readUUId(); });
}

std::vector<std::string> StreamReadingHelper::readVectorOfString(const std::shared_ptr<StreamReading>& reader) {
    return readVector<std::string>(reader, [&] { return reader->readString(); });
}

std::vector<RPCKey> StreamReadingHelper::readVectorOfKey(const std::shared_ptr<StreamReading>& reader) {
    return readVector<RPCKey>(reader, [&] { return readKey(reader); });
}

StreamReadingHelper::Memberships StreamReadingHelper::readMemberships(const std::shared_ptr<StreamReading>& reader) {
    const uint64_t count = reader->readUInt64();
    Memberships memberships;
    for (uint64_t i = 0; i < count; ++i) {
        const UUId key = reader->readUUId();
        auto members = readSetOfUUId(reader);
        memberships.emplace(key, std::move(members));
    }
    return memberships;
}

std::shared_ptr<BlobStatistics> StreamReadingHelper::readBlobStatistics(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::shared_ptr<BlobStatistics>>(reader, [&] {
        const uint64_t count = reader->readUInt64();
        const uint64_t totalSize = reader->readUInt64();
        const uint64_t minSize = reader->readUInt64();
        const uint64_t maxSize = reader->readUInt64();
        return BlobStatistics::make(count, totalSize, minSize, maxSize);
    });
}

std::shared_ptr<BlobInfo> StreamReadingHelper::readBlobInfo(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::shared_ptr<BlobInfo>>(reader, [&] {
        const BlobId blobId = reader->readBlobId();
        const BlobLayout blobLayout = readBlobLayout(reader);
        const uint64_t size = reader->readUInt64();
        const bool chunked = reader->readBool();
        const int64_t rowId = reader->readInt64();
        return BlobInfo::make(blobId, blobLayout, size, chunked, rowId);
    });
}

std::vector<std::shared_ptr<BlobInfo>>
StreamReadingHelper::readVectorOfBlobInfo(const std::shared_ptr<StreamReading>& reader) {
    return readVector<std::shared_ptr<BlobInfo>>(reader, [&] { return readBlobInfo(reader); });
}

std::shared_ptr<BlobData> StreamReadingHelper::readBlobData(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::shared_ptr<BlobData>>(reader, [&] {
        const BlobId blobId = reader->readBlobId();
        const BlobLayout blobLayout = readBlobLayout(reader);
        Blob blob = reader->readBlob();
        return BlobData::make(blobId, blobLayout, std::move(blob));
    });
}

std::vector<std::shared_ptr<BlobData>>
StreamReadingHelper::readVectorOfBlobData(const std::shared_ptr<StreamReading>& reader) {
    return readVector<std::shared_ptr<BlobData>>(reader, [&] { return readBlobData(reader); });
}

std::shared_ptr<Definitions> StreamReadingHelper::readDefinitions(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::shared_ptr<Definitions>>(reader, [&] { return DefinitionsReader::read(reader); });
}

DefinitionsExtendInfo StreamReadingHelper::readDefinitionsExtendInfo(const std::shared_ptr<StreamReading>& reader) {
    DefinitionsExtendInfo info;
    info.conceptRuntimeIds = readSetOfUUId(reader);
    info.clubRuntimeIds = readSetOfUUId(reader);
    info.enumerationRuntimeIds = readSetOfUUId(reader);
    info.structureRuntimeIds = readSetOfUUId(reader);
    info.attachmentRuntimeIds = readSetOfUUId(reader);
    info.memberships = readMemberships(reader);
    return info;
}

std::shared_ptr<CommitHeader> StreamReadingHelper::readCommitHeader(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::shared_ptr<CommitHeader>>(reader, [&] {
        const CommitId commitId = reader->readCommitId();
        const CommitId parentCommitId = reader->readCommitId();
        const double timestamp = reader->readDouble();
        std::string label = reader->readString();
        const int32_t commitType = reader->readInt32();
        const CommitId targetCommitId = reader->readCommitId();
        return CommitHeader::make(commitId, parentCommitId, label, static_cast<CommitType>(commitType), targetCommitId,
                                  timestamp);
    });
}

std::shared_ptr<CommitData> StreamReadingHelper::readCommitData(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::shared_ptr<CommitData>>(reader, [&] {
        auto header = readCommitHeader(reader);
        Blob data = reader->readBlob();
        return CommitData::make(std::move(header), std::move(data));
    });
}

std::vector<std::shared_ptr<CommitData>>
StreamReadingHelper::readVectorOfCommitData(const std::shared_ptr<StreamReading>& reader) {
    return readVector<std::shared_ptr<CommitData>>(reader, [&] { return readCommitData(reader); });
}

std::shared_ptr<CommitSyncData> StreamReadingHelper::readCommitSyncData(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::shared_ptr<CommitSyncData>>(reader, [&] {
        std::string codecName = reader->readString();
        std::string definitionsHexDigest = reader->readString();
        auto commitDatas = readVectorOfCommitData(reader);
        return CommitSyncData::make(std::move(codecName), std::move(definitionsHexDigest), std::move(commitDatas));
    });
}

} // namespace Korvid
