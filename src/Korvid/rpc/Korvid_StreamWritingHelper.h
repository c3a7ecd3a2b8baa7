#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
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
class BlobLayout;
class BlobStatistics;
class CommitData;
class CommitHeader;
class CommitSyncData;
class Definitions;
class DefinitionsExtendInfo;
class Error;
class StreamWriting;
struct RPCKey;

// The records packets carry, each a fixed sequence of stream operations with
// nothing around it: no tag, length or terminator. An optional value or a
// shared record is a bool presence flag, then the value when present; a set,
// vector or map is a uint64 count, then its elements in the container's own
// order (sets and maps ascending). Records nest, each with its own flag or
// count. Each writer takes its value by constant reference and the stream as
// a packet's encode holds it, shared; StreamReadingHelper reads every record
// back.
class StreamWritingHelper {
public:
    using Memberships = std::map<UUId, std::set<UUId>>;

    // Host, process, component and domain, the low 32 bits of the code,
    // then the message; no presence flag.
    static void writeError(const Error& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeOptionalString(const std::optional<std::string>& value,
                                    const std::shared_ptr<StreamWriting>& writer);
    static void writeOptionalCommitId(const std::optional<CommitId>& value,
                                      const std::shared_ptr<StreamWriting>& writer);
    static void writeOptionalUUId(const std::optional<UUId>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeOptionalInt64(const std::optional<int64_t>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeOptionalBlob(const std::optional<Blob>& value, const std::shared_ptr<StreamWriting>& writer);
    // The low 8 bits.
    static void writeTransactionMode(const TransactionMode& value, const std::shared_ptr<StreamWriting>& writer);
    // Data type (its low 8 bits), then the component count.
    static void writeBlobLayout(const BlobLayout& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeKey(const RPCKey& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeSetOfBlobId(const std::set<BlobId>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeSetOfCommitId(const std::set<CommitId>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeSetOfUUId(const std::set<UUId>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeVectorOfUUId(const std::vector<UUId>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeVectorOfString(const std::vector<std::string>& value,
                                    const std::shared_ptr<StreamWriting>& writer);
    static void writeVectorOfKey(const std::vector<RPCKey>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeMemberships(const Memberships& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeBlobStatistics(const std::shared_ptr<BlobStatistics>& value,
                                    const std::shared_ptr<StreamWriting>& writer);
    static void writeBlobInfo(const std::shared_ptr<BlobInfo>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeVectorOfBlobInfo(const std::vector<std::shared_ptr<BlobInfo>>& value,
                                      const std::shared_ptr<StreamWriting>& writer);
    static void writeBlobData(const std::shared_ptr<BlobData>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeVectorOfBlobData(const std::vector<std::shared_ptr<BlobData>>& value,
                                      const std::shared_ptr<StreamWriting>& writer);
    static void writeDefinitions(const std::shared_ptr<Definitions>& value,
                                 const std::shared_ptr<StreamWriting>& writer);
    // The five id sets (concepts, clubs, enumerations, structures,
    // attachments), then the memberships; no presence flag.
    static void writeDefinitionsExtendInfo(const DefinitionsExtendInfo& value,
                                           const std::shared_ptr<StreamWriting>& writer);
    // Commit id, parent, timestamp, label, type (int32), target.
    static void writeCommitHeader(const std::shared_ptr<CommitHeader>& value,
                                  const std::shared_ptr<StreamWriting>& writer);
    static void writeCommitData(const std::shared_ptr<CommitData>& value, const std::shared_ptr<StreamWriting>& writer);
    static void writeVectorOfCommitData(const std::vector<std::shared_ptr<CommitData>>& value,
                                        const std::shared_ptr<StreamWriting>& writer);
    static void writeCommitSyncData(const std::shared_ptr<CommitSyncData>& value,
                                    const std::shared_ptr<StreamWriting>& writer);
};

} // namespace Korvid
