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

// The single charge point, countBuilt, passes this name on to DecodeBudget together with the
// operation, so a charge can be told by component and reader.
const std::string kStreamReadingHelperComponent = "Korvid.StreamReadingHelper";

// The presence form: a null pointer or an empty optional when the flag is
// false, else what `readValue` makes.
template <class Result, class ReadValue>
Result readPresent(const std::shared_ptr<StreamReading>& reader, const ReadValue& readValue) {
    // The flag is taken from the stream in both cases. When it is false nothing else is read, so
    // the next field starts right behind the flag.
    if (!reader->readBool())
        return Result();
    return readValue();
}

// The presence form of a shared record, its block counted before it is made.
template <class T, class ReadValue>
std::shared_ptr<T> readShared(const std::shared_ptr<StreamReading>& reader, const char* operation,
                              const ReadValue& readValue) {
    // The charge sits inside the lambda, so it is made only after a true flag: an absent record
    // costs nothing. The record's own strings and blobs are charged separately as readValue
    // reaches them.
    return readPresent<std::shared_ptr<T>>(reader, [&] {
        StreamReadingHelper::countBuilt(StreamReadingHelper::sharedBytes<T>, operation);
        return readValue();
    });
}

// The count form into a vector, appending in stream order.
template <class Element, class ReadOne>
std::vector<Element> readVector(const std::shared_ptr<StreamReading>& reader, const char* operation,
                                const ReadOne& readOne) {
    // The count is whatever the stream announces, so it is handed to reserve together with the
    // reader instead of being reserved directly.
    const uint64_t count = reader->readUInt64();
    std::vector<Element> elements;
    StreamReadingHelper::reserve(elements, count, *reader, operation);
    // The loop runs to the announced count, not to the reserved size; push_back grows the vector
    // if the two differ. A count of zero gives an empty vector.
    for (uint64_t i = 0; i < count; ++i)
        elements.push_back(readOne());
    return elements;
}

// The count form into an ordered set; a repeated element is dropped. The
// nodes of the elements announced (no more than the bytes left could hold)
// are counted before the first is read. A writer sends a set in its order,
// so each element is tried after the last first: one comparison, not a
// walk down the tree.
template <class Element, class ReadOne>
std::set<Element> readSet(const std::shared_ptr<StreamReading>& reader, const char* operation,
                          const ReadOne& readOne) {
    // The count must be read first: reservation compares it with what remains behind it. A count
    // of 1000000 with 40 bytes left is charged as 40 nodes.
    const uint64_t count = reader->readUInt64();
    StreamReadingHelper::countElements(StreamReadingHelper::reservation(count, *reader),
                                       StreamReadingHelper::nodeBytes<Element>, operation);
    std::set<Element> elements;
    // The end position is only a hint. An element out of order still lands in its sorted place,
    // just more slowly, and a repeated one has been read from the stream and charged all the same.
    for (uint64_t i = 0; i < count; ++i)
        elements.insert(elements.end(), readOne());
    return elements;
}

BlobLayout layoutOf(uint8_t dataType, uint8_t components) {
    return BlobLayout(static_cast<BlobLayout::DataType>(dataType), components);
}

} // namespace

// Caps an announced count by the bytes left, on the ground that an element takes at least one
// byte. With 200 bytes left, a count of 5 stays 5 and a count of 2^60 becomes 200.
uint64_t StreamReadingHelper::reservation(uint64_t count, const StreamReading& reader) {
    return std::min(count, reader.remaining());
}

void StreamReadingHelper::countBuilt(uint64_t bytes, const char* operation) {
    DecodeBudget::build(bytes, kStreamReadingHelperComponent, operation);
}

// Each element costs its own bytes plus the budget's share per element. The count passed in must
// already have gone through reservation: a raw 2^60 times 16 bytes would wrap around to 0 and
// charge nothing.
void StreamReadingHelper::countElements(uint64_t count, uint64_t bytes, const char* operation) {
    // No more elements than bytes left, so the product stays far below 2^64.
    countBuilt(count * (bytes + DecodeBudget::elementShare()), operation);
}

// The size is known only once the text is read, so the charge follows the read. It covers the
// characters alone, and its operation is "readString" whichever record the text belongs to.
std::string StreamReadingHelper::readString(StreamReading& reader) {
    std::string text = reader.readString();
    countBuilt(text.size(), "readString");
    return text;
}

// Dereferences the pointer without a test, so the reader must not be null.
std::string StreamReadingHelper::readString(const std::shared_ptr<StreamReading>& reader) {
    return readString(*reader);
}

// Charged after the read, like a string, and under "readBlob" even when the blob is part of a
// larger record. An empty blob adds 0 bytes.
Blob StreamReadingHelper::readBlob(const std::shared_ptr<StreamReading>& reader) {
    Blob bytes = reader->readBlob();
    countBuilt(bytes.size(), "readBlob");
    return bytes;
}

Error StreamReadingHelper::readError(const std::shared_ptr<StreamReading>& reader) {
    // Each field goes into a local first because C++ leaves the evaluation order of constructor
    // arguments open. Reading inside the call could take the four leading strings in another order
    // than the stream's.
    std::string hostname = readString(reader);
    std::string processName = readString(reader);
    std::string component = readString(reader);
    std::string domain = readString(reader);
    const int32_t code = reader->readInt32();
    std::string message = readString(reader);
    return Error(std::move(hostname), std::move(processName), std::move(component), std::move(domain), code,
                 std::move(message));
}

// A present but empty string stays distinct from an absent one, since the flag decides and not the
// length.
std::optional<std::string> StreamReadingHelper::readOptionalString(const std::shared_ptr<StreamReading>& reader) {
    return readPresent<std::optional<std::string>>(reader, [&] { return readString(reader); });
}

// No block is charged here, unlike in readShared: an optional holds its value in place.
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
    return readPresent<std::optional<Blob>>(reader, [&] { return readBlob(reader); });
}

TransactionMode StreamReadingHelper::readTransactionMode(const std::shared_ptr<StreamReading>& reader) {
    return static_cast<TransactionMode>(reader->readUInt8());
}

BlobLayout StreamReadingHelper::readBlobLayout(const std::shared_ptr<StreamReading>& reader) {
    // Two statements fix the order, data type before components. Both are single bytes, so a swap
    // would read on without any sign of it.
    const uint8_t dataType = reader->readUInt8();
    const uint8_t components = reader->readUInt8();
    return layoutOf(dataType, components);
}

RPCKey StreamReadingHelper::readKey(const std::shared_ptr<StreamReading>& reader) {
    // Both halves have the same type, so exchanging these reads would still compile and leave the
    // stream in step, yet build a different key.
    const UUId instanceId = reader->readUUId();
    const UUId conceptRuntimeId = reader->readUUId();
    return RPCKey{instanceId, conceptRuntimeId};
}

std::set<BlobId> StreamReadingHelper::readSetOfBlobId(const std::shared_ptr<StreamReading>& reader) {
    return readSet<BlobId>(reader, "readSetOfBlobId", [&] { return reader->readBlobId(); });
}

std::set<CommitId> StreamReadingHelper::readSetOfCommitId(const std::shared_ptr<StreamReading>& reader) {
    return readSet<CommitId>(reader, "readSetOfCommitId", [&] { return reader->readCommitId(); });
}

std::set<UUId> StreamReadingHelper::readSetOfUUId(const std::shared_ptr<StreamReading>& reader) {
    return readSet<UUId>(reader, "readSetOfUUId", [&] { return reader->readUUId(); });
}

std::vector<UUId> StreamReadingHelper::readVectorOfUUId(const std::shared_ptr<StreamReading>& reader) {
    return readVector<UUId>(reader, "readVectorOfUUId", [&] { return reader->readUUId(); });
}

// Lengths are known only string by string, so the characters are charged by readString during the
// loop, not up front with the count.
std::vector<std::string> StreamReadingHelper::readVectorOfString(const std::shared_ptr<StreamReading>& reader) {
    return readVector<std::string>(reader, "readVectorOfString", [&] { return readString(reader); });
}

std::vector<RPCKey> StreamReadingHelper::readVectorOfKey(const std::shared_ptr<StreamReading>& reader) {
    return readVector<RPCKey>(reader, "readVectorOfKey", [&] { return readKey(reader); });
}

StreamReadingHelper::Memberships StreamReadingHelper::readMemberships(const std::shared_ptr<StreamReading>& reader) {
    const uint64_t count = reader->readUInt64();
    // An entry's node; a binding makes a key and a set of it.
    const uint64_t entries = reservation(count, *reader);
    countElements(entries, nodeBytes<Memberships::value_type>, "readMemberships");
    // The second charge has no node bytes, only the share. Three entries thus cost three nodes
    // plus six shares, before readSetOfUUId charges the inner sets.
    countElements(entries, 0, "readMemberships");
    Memberships memberships;
    for (uint64_t i = 0; i < count; ++i) {
        const UUId key = reader->readUUId();
        // The set is read in full before emplace runs, so the stream stands at the next key
        // whatever emplace does with this one.
        auto members = readSetOfUUId(reader);
        memberships.emplace(key, std::move(members));
    }
    return memberships;
}

std::shared_ptr<BlobStatistics> StreamReadingHelper::readBlobStatistics(const std::shared_ptr<StreamReading>& reader) {
    return readShared<BlobStatistics>(reader, "readBlobStatistics", [&] {
        // Four numbers of one type, told apart by position alone; reads and the arguments of make
        // keep the same order.
        const uint64_t count = reader->readUInt64();
        const uint64_t totalSize = reader->readUInt64();
        const uint64_t minSize = reader->readUInt64();
        const uint64_t maxSize = reader->readUInt64();
        return BlobStatistics::make(count, totalSize, minSize, maxSize);
    });
}

std::shared_ptr<BlobInfo> StreamReadingHelper::readBlobInfo(const std::shared_ptr<StreamReading>& reader) {
    return readShared<BlobInfo>(reader, "readBlobInfo", [&] {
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
    // Each element carries its own presence flag, so the vector can hold null pointers. A count of
    // 3 with the second absent gives info, null, info, and callers must expect that.
    return readVector<std::shared_ptr<BlobInfo>>(reader, "readVectorOfBlobInfo", [&] { return readBlobInfo(reader); });
}

std::shared_ptr<BlobData> StreamReadingHelper::readBlobData(const std::shared_ptr<StreamReading>& reader) {
    return readShared<BlobData>(reader, "readBlobData", [&] {
        const BlobId blobId = reader->readBlobId();
        const BlobLayout blobLayout = readBlobLayout(reader);
        // The content is charged here under "readBlob", on top of the block already charged under
        // "readBlobData".
        Blob blob = readBlob(reader);
        return BlobData::make(blobId, blobLayout, std::move(blob));
    });
}

std::vector<std::shared_ptr<BlobData>>
StreamReadingHelper::readVectorOfBlobData(const std::shared_ptr<StreamReading>& reader) {
    return readVector<std::shared_ptr<BlobData>>(reader, "readVectorOfBlobData", [&] { return readBlobData(reader); });
}

std::shared_ptr<Definitions> StreamReadingHelper::readDefinitions(const std::shared_ptr<StreamReading>& reader) {
    // Goes through readPresent, not readShared, so no block is charged at this level;
    // DefinitionsReader does the building.
    return readPresent<std::shared_ptr<Definitions>>(reader, [&] { return DefinitionsReader::read(reader); });
}

DefinitionsExtendInfo StreamReadingHelper::readDefinitionsExtendInfo(const std::shared_ptr<StreamReading>& reader) {
    DefinitionsExtendInfo info;
    // Five sets of the same form follow each other with nothing between them to name them. Moving
    // one line would fill the wrong field silently.
    info.conceptRuntimeIds = readSetOfUUId(reader);
    info.clubRuntimeIds = readSetOfUUId(reader);
    info.enumerationRuntimeIds = readSetOfUUId(reader);
    info.structureRuntimeIds = readSetOfUUId(reader);
    info.attachmentRuntimeIds = readSetOfUUId(reader);
    info.memberships = readMemberships(reader);
    return info;
}

std::shared_ptr<CommitHeader> StreamReadingHelper::readCommitHeader(const std::shared_ptr<StreamReading>& reader) {
    return readShared<CommitHeader>(reader, "readCommitHeader", [&] {
        const CommitId commitId = reader->readCommitId();
        const CommitId parentCommitId = reader->readCommitId();
        // Read third but passed to make last: the stream order and the parameter order differ
        // here.
        const double timestamp = reader->readDouble();
        std::string label = readString(reader);
        const int32_t commitType = reader->readInt32();
        // Read whatever the commit type is, so the field takes its place in the stream for every
        // header.
        const CommitId targetCommitId = reader->readCommitId();
        return CommitHeader::make(commitId, parentCommitId, label, static_cast<CommitType>(commitType), targetCommitId,
                                  timestamp);
    });
}

std::shared_ptr<CommitData> StreamReadingHelper::readCommitData(const std::shared_ptr<StreamReading>& reader) {
    return readShared<CommitData>(reader, "readCommitData", [&] {
        // The header has a presence flag of its own, so a present CommitData may be made with a
        // null header.
        auto header = readCommitHeader(reader);
        Blob data = readBlob(reader);
        return CommitData::make(std::move(header), std::move(data));
    });
}

std::vector<std::shared_ptr<CommitData>>
StreamReadingHelper::readVectorOfCommitData(const std::shared_ptr<StreamReading>& reader) {
    return readVector<std::shared_ptr<CommitData>>(reader, "readVectorOfCommitData",
                                                   [&] { return readCommitData(reader); });
}

std::shared_ptr<CommitSyncData> StreamReadingHelper::readCommitSyncData(const std::shared_ptr<StreamReading>& reader) {
    return readShared<CommitSyncData>(reader, "readCommitSyncData", [&] {
        std::string codecName = readString(reader);
        std::string definitionsHexDigest = readString(reader);
        // Charges nest: a present record with two present commits, each with a header, counts five
        // shared blocks, one here, two for the commits and two for the headers.
        auto commitDatas = readVectorOfCommitData(reader);
        return CommitSyncData::make(std::move(codecName), std::move(definitionsHexDigest), std::move(commitDatas));
    });
}

} // namespace Korvid
