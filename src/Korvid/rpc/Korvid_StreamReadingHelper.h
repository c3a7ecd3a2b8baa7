#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitId.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_Error.h"
#include "Korvid_RPCKey.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class BlobData;
class BlobInfo;
class BlobStatistics;
class CommitData;
class CommitHeader;
class CommitSyncData;
class Definitions;
class StreamReading;

// Reads back the records StreamWritingHelper writes, each from the stream as
// a packet's decode holds it, shared. Each value is built only once all its
// parts are read, the parts moved in. Sets and maps keep the first of equal
// keys. A vector reserves no more entries than the bytes left could hold, so
// an inflated count ends in the stream's premature-end error, not in a huge
// allocation. Layouts, modes and commit types are taken as read.
// What a record builds counts against the memory limit of the decode it is
// read in (DecodeBudget::build): each container's slots or nodes for the
// entries announced (no more than the bytes left could hold) before the
// first is read, each with the share a binding makes of an element
// (DecodeBudget::elementShare; a map's entry makes two, its key and its
// value), each shared record before it is made, and texts and bytes at
// their length once read (one never takes more than the bytes it came in).
class StreamReadingHelper {
public:
    using Memberships = std::map<UUId, std::set<UUId>>;

    // A text and bytes of a packet, counted.
    static std::string readString(const std::shared_ptr<StreamReading>& reader);
    static std::string readString(StreamReading& reader);
    static Blob readBlob(const std::shared_ptr<StreamReading>& reader);

    // The code is sign-extended from 32 bits; the what-text is composed anew,
    // naming the process and host that raised the error.
    static Error readError(const std::shared_ptr<StreamReading>& reader);
    static std::optional<std::string> readOptionalString(const std::shared_ptr<StreamReading>& reader);
    static std::optional<CommitId> readOptionalCommitId(const std::shared_ptr<StreamReading>& reader);
    static std::optional<UUId> readOptionalUUId(const std::shared_ptr<StreamReading>& reader);
    static std::optional<int64_t> readOptionalInt64(const std::shared_ptr<StreamReading>& reader);
    static std::optional<Blob> readOptionalBlob(const std::shared_ptr<StreamReading>& reader);
    static TransactionMode readTransactionMode(const std::shared_ptr<StreamReading>& reader);
    static BlobLayout readBlobLayout(const std::shared_ptr<StreamReading>& reader);
    static RPCKey readKey(const std::shared_ptr<StreamReading>& reader);
    static std::set<BlobId> readSetOfBlobId(const std::shared_ptr<StreamReading>& reader);
    static std::set<CommitId> readSetOfCommitId(const std::shared_ptr<StreamReading>& reader);
    static std::set<UUId> readSetOfUUId(const std::shared_ptr<StreamReading>& reader);
    static std::vector<UUId> readVectorOfUUId(const std::shared_ptr<StreamReading>& reader);
    static std::vector<std::string> readVectorOfString(const std::shared_ptr<StreamReading>& reader);
    static std::vector<RPCKey> readVectorOfKey(const std::shared_ptr<StreamReading>& reader);
    static Memberships readMemberships(const std::shared_ptr<StreamReading>& reader);
    static std::shared_ptr<BlobStatistics> readBlobStatistics(const std::shared_ptr<StreamReading>& reader);
    static std::shared_ptr<BlobInfo> readBlobInfo(const std::shared_ptr<StreamReading>& reader);
    static std::vector<std::shared_ptr<BlobInfo>> readVectorOfBlobInfo(const std::shared_ptr<StreamReading>& reader);
    static std::shared_ptr<BlobData> readBlobData(const std::shared_ptr<StreamReading>& reader);
    static std::vector<std::shared_ptr<BlobData>> readVectorOfBlobData(const std::shared_ptr<StreamReading>& reader);
    static std::shared_ptr<Definitions> readDefinitions(const std::shared_ptr<StreamReading>& reader);
    static DefinitionsExtendInfo readDefinitionsExtendInfo(const std::shared_ptr<StreamReading>& reader);
    static std::shared_ptr<CommitHeader> readCommitHeader(const std::shared_ptr<StreamReading>& reader);
    static std::shared_ptr<CommitData> readCommitData(const std::shared_ptr<StreamReading>& reader);
    static std::vector<std::shared_ptr<CommitData>>
    readVectorOfCommitData(const std::shared_ptr<StreamReading>& reader);
    static std::shared_ptr<CommitSyncData> readCommitSyncData(const std::shared_ptr<StreamReading>& reader);

    // The room a reader of `count` entries reserves: no more than the bytes
    // left, since every entry takes at least one.
    static uint64_t reservation(uint64_t count, const StreamReading& reader);
    // Reserves that room in `elements`, its slots and the elements' share
    // counted first.
    template <class Element>
    static void reserve(std::vector<Element>& elements, uint64_t count, const StreamReading& reader,
                        const char* operation) {
        const uint64_t slots = reservation(count, reader);
        if (slots == 0)
            return;
        countBuilt(DecodeBudget::heapBytes(slots * sizeof(Element)), operation);
        countElements(slots, 0, operation);
        elements.reserve(slots);
    }
    // Counts `count` elements of `bytes` each (a node, say) and, for each,
    // the share a binding makes of it.
    static void countElements(uint64_t count, uint64_t bytes, const char* operation);
    // What a record made by std::make_shared takes: its block, with the counts.
    template <class T>
    static constexpr uint64_t sharedBytes = DecodeBudget::heapBytes(2 * sizeof(void*) + sizeof(T));
    // A tree node of a set or map: its colour and three links, then the element.
    template <class Element>
    static constexpr uint64_t nodeBytes = DecodeBudget::heapBytes(4 * sizeof(void*) + sizeof(Element));
    // Counts `bytes` about to be built in the decode, under "Korvid.StreamReadingHelper".
    static void countBuilt(uint64_t bytes, const char* operation);
};

} // namespace Korvid
