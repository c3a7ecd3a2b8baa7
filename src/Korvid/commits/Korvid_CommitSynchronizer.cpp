// Brings two commit databases into agreement through their CommitDatabasing operations alone.
#include "Korvid_CommitSynchronizer.h"

#include "Korvid_BlobId.h"
#include "Korvid_Codec.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDataBatches.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitSyncData.h"
#include "Korvid_CommitSynchronizerErrors.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_Logging.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <iterator>

namespace Korvid {

namespace {

const std::string kCommitSynchronizerComponent = "Korvid.CommitSynchronizer";

// Both sets iterate in the same ascending order, which std::set_difference requires, and for the
// same reason the end hint keeps each insertion cheap. From {a, b, c} without {b, d} it gives {a,
// c}.
std::set<CommitId> difference(const std::set<CommitId>& from, const std::set<CommitId>& without) {
    std::set<CommitId> result;
    std::set_difference(from.begin(), from.end(), without.begin(), without.end(), std::inserter(result, result.end()));
    return result;
}

void infoInCommitSynchronizer(const std::shared_ptr<Logging>& logging, const std::string& message) {
    if (logging)
        logging->info(message);
}

} // namespace

// std::make_shared needs a public constructor, so the Private argument stands guard: outside code
// cannot name that type and has to come through make and its checks.
CommitSynchronizer::CommitSynchronizer(Private, std::shared_ptr<CommitDatabasing>&& source,
                                       std::shared_ptr<CommitDatabasing>&& target, Mode mode,
                                       uint64_t sizeOfPackedBlobs)
    : _source(std::move(source)), _target(std::move(target)), _mode(mode), _sizeOfPackedBlobs(sizeOfPackedBlobs) {}

std::shared_ptr<CommitSynchronizer> CommitSynchronizer::make(std::shared_ptr<CommitDatabasing> source,
                                                             std::shared_ptr<CommitDatabasing> target, Mode mode,
                                                             uint64_t sizeOfPackedBlobs) {
    // sync dereferences both pointers without testing them again.
    if (!source || !target)
        throw ContainerErrors::unexpectedNullValue(kCommitSynchronizerComponent, "make");
    // sendBlobs refuses 0 as well, but it is reached only at the first commit that refers to
    // blobs, when definitions and earlier commits may already be written.
    if (sizeOfPackedBlobs == 0)
        throw CommitSynchronizerErrors::emptyPackSize(kCommitSynchronizerComponent, "make");
    return std::make_shared<CommitSynchronizer>(Private(), std::move(source), std::move(target), mode,
                                                sizeOfPackedBlobs);
}

// Compares both sides, orders the commits of both once by their headers, then runs the directions
// the mode asks for, fetch before push. An exception leaves before the four remembered fields are
// set, so they still describe the last run that ended.
CommitSynchronizerInfo CommitSynchronizer::sync(const std::shared_ptr<Logging>& logging) {
    CommitSynchronizerInfo result;
    // A connection does not see its own writes in its data version: the
    // last commits tell of those.
    const int64_t sourceDataVersion = _source->dataVersion();
    const int64_t targetDataVersion = _target->dataVersion();
    const std::optional<CommitId> sourceLast = _source->lastCommitId();
    const std::optional<CommitId> targetLast = _target->lastCommitId();
    // All four must match. The result then goes back with needTransmit as constructed, since it is
    // set only past this point; a run that finds nothing to send still sets it.
    if (sourceDataVersion == _sourceDataVersion && targetDataVersion == _targetDataVersion &&
        sourceLast == _sourceLastCommitId && targetLast == _targetLastCommitId)
        return result;
    result.needTransmit = true;
    infoInCommitSynchronizer(logging, "sync started.");

    const bool fetching = _mode == Mode::Fetch || _mode == Mode::Sync;
    const bool pushing = _mode == Mode::Push || _mode == Mode::Sync;
    // The order needs the headers alone: a record goes on with its data
    // only when it is sent, and while the data kept stays within the held
    // budget; past it, transmitCommits reads it again where it is sent.
    std::vector<std::shared_ptr<CommitData>> commitDatas;
    Dropped dropped;
    uint64_t held = 0;
    const uint64_t heldBudget = CommitDataBatches::heldBudget();
    // Takes each record as it is read and decides whether its data stays in memory. With a budget
    // of 100 and 70 held, a sent record of 40 would make 110 and is stripped, while a following
    // one of 20 is kept and brings `held` to 90. A record that is not sent loses its data whatever
    // the budget.
    const auto keep = [&](std::shared_ptr<CommitData>&& record, bool sent) {
        if (record && record->header() && !record->data().empty() &&
            (!sent || held + record->data().size() > heldBudget)) {
            // Must come before the record is replaced, as the reply size is taken from the full
            // record. transmitCommits takes a commit absent from `dropped` as carrying its own
            // data, so a sent record stripped without an entry here would be stored empty.
            if (sent)
                dropped.emplace(record->header()->commitId(), CommitDataBatches::replySize(*record));
            record = CommitData::make(std::shared_ptr<CommitHeader>(record->header()), Blob());
        } else if (record) {
            held += record->data().size();
        }
        commitDatas.push_back(std::move(record));
    };
    const std::set<CommitId> targetIds = _target->commitIds();
    CommitDataBatches::commitDataAll(*_target, targetIds,
                                     [&](std::shared_ptr<CommitData>&& record) { keep(std::move(record), pushing); });
    const std::set<CommitId> sourceIds = _source->commitIds();
    const std::set<CommitId> missingInTarget = difference(sourceIds, targetIds);
    // As found before the fetch: what it wrote into the target does not go back.
    const std::set<CommitId> missingInSource = difference(targetIds, sourceIds);
    // The source holds the others: they are not sent.
    for (auto& record : commitDatas) {
        // The target's records were read before the source's ids, so when pushing they were all
        // kept as if to be sent. Those the source has give their share of the budget back before
        // the source's own records are read. Their entries in `dropped` may stay: transmitCommits
        // and readAgainFrom test the missing ids too.
        if (!record || !record->header() || record->data().empty() ||
            missingInSource.count(record->header()->commitId()) != 0)
            continue;
        held -= record->data().size();
        record = CommitData::make(std::shared_ptr<CommitHeader>(record->header()), Blob());
    }
    // Needed in Push mode and with nothing missing too, because the codec name comes from this
    // reply. When not fetching, `keep` strips these records down to their headers.
    const auto syncData = CommitDataBatches::syncData(
        *_source, missingInTarget, [&](std::shared_ptr<CommitData>&& record) { keep(std::move(record), fetching); });
    if (!syncData)
        throw ContainerErrors::unexpectedNullValue(kCommitSynchronizerComponent, "sync");
    const auto codec = Codec::check(syncData->codecName());
    const std::string targetCodecName = _target->codecName();
    // Thrown before the first write to either side. The one codec decodes the opcodes of both
    // directions, so the names have to agree even when a single direction runs.
    if (syncData->codecName() != targetCodecName)
        throw CommitSynchronizerErrors::codecMismatch(kCommitSynchronizerComponent, "sync", syncData->codecName(), targetCodecName);

    // One order for both directions: every commit after those it names.
    const auto sorted = CommitData::sort(commitDatas);
    commitDatas.clear();

    if (_mode == Mode::Fetch || _mode == Mode::Sync) {
        // Equal digests save the exchange. Otherwise the definitions go ahead of the commits,
        // whose opcodes are decoded against them.
        const std::string targetDigest = _target->definitionsHexDigest();
        if (targetDigest != _source->definitionsHexDigest()) {
            result.fetch.extendInfo = _target->extendDefinitions(_source->definitions());
            infoInCommitSynchronizer(logging, "fetch:add " + std::to_string(result.fetch.extendInfo.count()) + " definitions.");
        }
        // Read after the extension, so that it includes what the source has just added.
        const auto definitions = _target->definitions();
        if (!missingInTarget.empty())
            transmitCommits("fetch:", sorted, missingInTarget, definitions, _source, _target, codec, _sizeOfPackedBlobs,
                            logging, result.fetch, &dropped);
    }
    if (_mode == Mode::Push || _mode == Mode::Sync) {
        // Both digests are asked for again: in Sync mode the fetch above may have extended the
        // target.
        const std::string sourceDigest = _source->definitionsHexDigest();
        if (sourceDigest != _target->definitionsHexDigest()) {
            result.push.extendInfo = _source->extendDefinitions(_target->definitions());
            infoInCommitSynchronizer(logging, "push:add " + std::to_string(result.push.extendInfo.count()) + " definitions.");
        }
        // The commits sent now come from the target, so its definitions decode them and not those
        // of the receiving side.
        const auto definitions = _target->definitions();
        if (!missingInSource.empty())
            transmitCommits("push:", sorted, missingInSource, definitions, _target, _source, codec, _sizeOfPackedBlobs,
                            logging, result.push, &dropped);
    }
    infoInCommitSynchronizer(logging, "sync ended.");

    // The versions are those read at the start, the last commits those of the end. If another
    // connection moves a version from 7 to 8 during the run, 7 is remembered and the next call
    // runs again; the commits this run wrote are already in the last ids and do not cause one by
    // themselves.
    _sourceDataVersion = sourceDataVersion;
    _targetDataVersion = targetDataVersion;
    _sourceLastCommitId = _source->lastCommitId();
    _targetLastCommitId = _target->lastCommitId();
    return result;
}

void CommitSynchronizer::transmitCommits(
    const std::string& prefix, const std::vector<std::shared_ptr<CommitData>>& sorted,
    const std::set<CommitId>& missing, const std::shared_ptr<Definitions>& definitions,
    const std::shared_ptr<CommitDatabasing>& sending, const std::shared_ptr<CommitDatabasing>& receiving,
    const std::shared_ptr<StreamCodecInstancing>& codec, uint64_t sizeOfPackedBlobs,
    const std::shared_ptr<Logging>& logging, CommitSynchronizerInfoTransmit& transmit) {
    // With no `dropped`, every record of `sorted` is sent with the data it carries; none is read
    // again.
    transmitCommits(prefix, sorted, missing, definitions, sending, receiving, codec, sizeOfPackedBlobs, logging,
                    transmit, nullptr);
}

void CommitSynchronizer::transmitCommits(
    const std::string& prefix, const std::vector<std::shared_ptr<CommitData>>& sorted,
    const std::set<CommitId>& missing, const std::shared_ptr<Definitions>& definitions,
    const std::shared_ptr<CommitDatabasing>& sending, const std::shared_ptr<CommitDatabasing>& receiving,
    const std::shared_ptr<StreamCodecInstancing>& codec, uint64_t sizeOfPackedBlobs,
    const std::shared_ptr<Logging>& logging, CommitSynchronizerInfoTransmit& transmit, const Dropped* dropped) {
    // The records read again, the next ones in order within a reply's budget.
    std::unordered_map<CommitId, std::shared_ptr<CommitData>> readAgain;
    // Walked by index, since readAgainFrom looks ahead from this position for the next records to
    // read.
    for (std::size_t at = 0; at < sorted.size(); ++at) {
        std::shared_ptr<CommitData> commitData = sorted[at];
        // The reference outlives the replacement of `commitData` below, because `sorted` still
        // holds the first record and its header.
        const CommitHeader& header = *commitData->header();
        if (missing.count(header.commitId()) == 0)
            continue;
        if (dropped != nullptr && dropped->count(header.commitId()) != 0) {
            commitData = readAgainFrom(*sending, sorted, at, missing, *dropped, readAgain);
            if (!commitData)
                throw CommitErrors::missingData(kCommitSynchronizerComponent, header.commitId());
        }
        // Between two commits, each with its blobs in transactions of their
        // own: a stop leaves the receiving side with whole commits whose
        // parents it has.
        WaitCheck::poll(kCommitSynchronizerComponent, "sync");
        // Counted before the blobs and the store, so a commit the receiving side turns out to hold
        // is counted as well.
        ++transmit.commits;
        transmit.commitBytes += commitData->data().size();
        // Only commits of this type have their opcodes searched for blob ids; the others are
        // stored without a blob step.
        if (header.commitType() == CommitType::Mutations) {
            const std::set<BlobId> blobIds = BlobId::collectFromOpcodes(
                ValueOpcodeDecoder::decode(commitData->data(), codec, definitions));
            if (!blobIds.empty()) {
                const std::set<BlobId> missingBlobs =
                    sendBlobs(prefix, blobIds, sending, receiving, sizeOfPackedBlobs, logging, transmit);
                // Stored without them, the commit would never ask for them again.
                if (!missingBlobs.empty())
                    throw CommitSynchronizerErrors::blobNotDelivered(kCommitSynchronizerComponent, "sync",
                                                                     *missingBlobs.begin(), header.commitId());
            }
        }
        infoInCommitSynchronizer(logging, prefix + "commit " + header.commitId().encoded() + header.label() + ".");
        if (!receiving->createCommitData(commitData) && logging)
            logging->warning(prefix + "commit " + header.commitId().encoded() + " is already present.");
    }
}

// Reads stripped records in batches, so that a long run of them does not cost one request each. It
// relies on being called with `at` rising: what one batch brought beyond the record asked for
// serves the next calls.
std::shared_ptr<CommitData> CommitSynchronizer::readAgainFrom(
    CommitDatabasing& sending, const std::vector<std::shared_ptr<CommitData>>& sorted, std::size_t at,
    const std::set<CommitId>& missing, const Dropped& dropped,
    std::unordered_map<CommitId, std::shared_ptr<CommitData>>& readAgain) {
    const CommitId& commitId = sorted[at]->header()->commitId();
    if (const auto found = readAgain.find(commitId); found != readAgain.end()) {
        // Moved out and erased, so the map lets go of each record's data once it is handed over.
        auto record = std::move(found->second);
        readAgain.erase(found);
        return record;
    }
    // This one and the next ones sent that were left, within a reply.
    readAgain.clear();
    std::set<CommitId> batch;
    uint64_t bytes = 0;
    const uint64_t budget = CommitDataBatches::replyBudget();
    for (std::size_t next = at; next < sorted.size(); ++next) {
        const CommitId& nextId = sorted[next]->header()->commitId();
        const auto size = dropped.find(nextId);
        if (size == dropped.end() || missing.count(nextId) == 0)
            continue;
        // The first record goes in whatever its size, else one larger than the budget could never
        // be read. With a budget of 100 and sizes 40, 50 and 30, the batch closes at 90 and the
        // third record starts the next one. Stopping here, rather than trying smaller ones further
        // on, keeps the batch in sending order.
        if (!batch.empty() && bytes + size->second > budget)
            break;
        batch.insert(nextId);
        bytes += size->second;
    }
    std::shared_ptr<CommitData> record;
    // The records are told apart by id, so the order in which they arrive does not matter.
    CommitDataBatches::commitDatas(sending, batch, [&](std::shared_ptr<CommitData>&& data) {
        if (!data || !data->header())
            return;
        if (data->header()->commitId() == commitId)
            record = std::move(data);
        else
            readAgain.emplace(data->header()->commitId(), std::move(data));
    });
    // Still null when the reply did not bring this commit; transmitCommits turns that into
    // missingData before it counts or stores anything for it.
    return record;
}

} // namespace Korvid
