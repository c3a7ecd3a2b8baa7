#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_CommitSynchronizerInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class BlobInfo;
class CommitData;
class CommitDatabasing;
class Definitions;
class Logging;
class StreamCodecInstancing;

// Brings two commit databases into agreement through their CommitDatabasing
// operations alone, so any pair of implementations works (files, memory, a
// server). Fetch copies into the target what the source has and the target
// lacks, push the other way round, Sync both: the definitions, every
// missing commit (each after the commits it names), and before each commit
// the blobs it refers to that the receiving side lacks. Small blobs travel
// in packs of two requests each, large ones in pieces of at most
// sizeOfPackedBlobs bytes.
//
// A synchronisation is skipped when neither side changed since the last one
// that succeeded: same data versions (changed by other connections) and
// same last commits (changed by writes through this very connection too).
// Nothing is caught and no transaction spans a synchronisation: what a
// failed one wrote stays (whole commits, their blobs, none of the rows of
// a blob copied alone, which is written only once its bytes are all there,
// in a transaction of its own that a failure takes back), and the
// next one completes the rest. Lines go to
// the logging when one is given. One thread at a time.
class CommitSynchronizer {
    struct Private {
        explicit Private() = default;
    };

public:
    // Named by StringHelper::synchronizationModeName.
    enum class Mode : int32_t {
        Fetch = 0,
        Push = 1,
        Sync = 2,
    };

    CommitSynchronizer(Private, std::shared_ptr<CommitDatabasing>&& source, std::shared_ptr<CommitDatabasing>&& target,
                       Mode mode, uint64_t sizeOfPackedBlobs);

    // Refuses a null database and a pack size of 0; calls neither database.
    static std::shared_ptr<CommitSynchronizer> make(std::shared_ptr<CommitDatabasing> source,
                                                    std::shared_ptr<CommitDatabasing> target, Mode mode,
                                                    uint64_t sizeOfPackedBlobs);

    std::shared_ptr<CommitDatabasing> source() const { return _source; }
    std::shared_ptr<CommitDatabasing> target() const { return _target; }
    Mode mode() const { return _mode; }
    uint64_t sizeOfPackedBlobs() const { return _sizeOfPackedBlobs; }

    // One synchronisation; the logging may be null. The sides' state is
    // remembered only when it returns.
    CommitSynchronizerInfo sync(const std::shared_ptr<Logging>& logging);

    // One direction: the commits of `sorted` whose ids are `missing`, in
    // order, each counted, its blobs sent first, then stored; one the
    // receiving side holds already is reported and left. A commit whose
    // blobs did not all reach the receiving side is refused before it is
    // stored, naming the first blob missing. Opcodes are read with `codec`
    // against `definitions`. `prefix` heads every line.
    static void transmitCommits(const std::string& prefix, const std::vector<std::shared_ptr<CommitData>>& sorted,
                                const std::set<CommitId>& missing, const std::shared_ptr<Definitions>& definitions,
                                const std::shared_ptr<CommitDatabasing>& sending,
                                const std::shared_ptr<CommitDatabasing>& receiving,
                                const std::shared_ptr<StreamCodecInstancing>& codec, uint64_t sizeOfPackedBlobs,
                                const std::shared_ptr<Logging>& logging, CommitSynchronizerInfoTransmit& transmit);
    // The blobs of `blobIds` that the receiving side lacks and the sending
    // side holds. Only the ids asked for are stored, each only when its
    // layout and bytes hash to it; one the sending side leaves out, or
    // delivers otherwise, stays absent. A reservation left unfrozen on the
    // receiving side by a failed copy of an earlier version is filled, or
    // replaced, and frozen; a copy alone that fails leaves none of its own.
    static void transmitBlobs(const std::string& prefix, const std::set<BlobId>& blobIds,
                              const std::shared_ptr<CommitDatabasing>& sending,
                              const std::shared_ptr<CommitDatabasing>& receiving, uint64_t sizeOfPackedBlobs,
                              const std::shared_ptr<Logging>& logging, CommitSynchronizerInfoTransmit& transmit);
    // Packs of the infos, sorted by size: one of its own for a blob of at
    // least `limit` bytes, else small blobs together below `limit` in all,
    // a pack closed by the first blob that would reach it.
    static std::vector<std::set<BlobId>> groupBlobs(const std::vector<std::shared_ptr<BlobInfo>>& infos,
                                                    uint64_t limit);

private:
    // The sent records whose data a sync left out, with their sizes in a reply.
    using Dropped = std::unordered_map<CommitId, uint64_t>;
    // transmitCommits, reading a record of `dropped` again from `sending`
    // where it is sent.
    static void transmitCommits(const std::string& prefix, const std::vector<std::shared_ptr<CommitData>>& sorted,
                                const std::set<CommitId>& missing, const std::shared_ptr<Definitions>& definitions,
                                const std::shared_ptr<CommitDatabasing>& sending,
                                const std::shared_ptr<CommitDatabasing>& receiving,
                                const std::shared_ptr<StreamCodecInstancing>& codec, uint64_t sizeOfPackedBlobs,
                                const std::shared_ptr<Logging>& logging, CommitSynchronizerInfoTransmit& transmit,
                                const Dropped* dropped);
    // The record of sorted[at], read with the next dropped ones sent, which
    // wait in `readAgain`; null when `sending` no longer holds it.
    static std::shared_ptr<CommitData> readAgainFrom(CommitDatabasing& sending,
                                                     const std::vector<std::shared_ptr<CommitData>>& sorted,
                                                     std::size_t at, const std::set<CommitId>& missing,
                                                     const Dropped& dropped,
                                                     std::unordered_map<CommitId, std::shared_ptr<CommitData>>& readAgain);
    // transmitBlobs, giving back the ids asked for that the receiving side
    // still lacks.
    static std::set<BlobId> sendBlobs(const std::string& prefix, const std::set<BlobId>& blobIds,
                                      const std::shared_ptr<CommitDatabasing>& sending,
                                      const std::shared_ptr<CommitDatabasing>& receiving, uint64_t sizeOfPackedBlobs,
                                      const std::shared_ptr<Logging>& logging,
                                      CommitSynchronizerInfoTransmit& transmit);

    const std::shared_ptr<CommitDatabasing> _source;
    const std::shared_ptr<CommitDatabasing> _target;
    const Mode _mode;
    const uint64_t _sizeOfPackedBlobs;
    // As the last synchronisation that succeeded found them.
    int64_t _sourceDataVersion = 0;
    int64_t _targetDataVersion = 0;
    std::optional<CommitId> _sourceLastCommitId;
    std::optional<CommitId> _targetLastCommitId;
};

} // namespace Korvid
