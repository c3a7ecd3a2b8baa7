// Brings two commit databases into agreement through their CommitDatabasing operations alone.
#include "Korvid_CommitSynchronizer.h"

#include "Korvid_BlobId.h"
#include "Korvid_Codec.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitDatabasing.h"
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

CommitSynchronizer::CommitSynchronizer(Private, std::shared_ptr<CommitDatabasing>&& source,
                                       std::shared_ptr<CommitDatabasing>&& target, Mode mode,
                                       uint64_t sizeOfPackedBlobs)
    : _source(std::move(source)), _target(std::move(target)), _mode(mode), _sizeOfPackedBlobs(sizeOfPackedBlobs) {}

std::shared_ptr<CommitSynchronizer> CommitSynchronizer::make(std::shared_ptr<CommitDatabasing> source,
                                                             std::shared_ptr<CommitDatabasing> target, Mode mode,
                                                             uint64_t sizeOfPackedBlobs) {
    if (!source || !target)
        throw ContainerErrors::unexpectedNullValue(kCommitSynchronizerComponent, "make");
    if (sizeOfPackedBlobs == 0)
        throw CommitSynchronizerErrors::emptyPackSize(kCommitSynchronizerComponent, "make");
    return std::make_shared<CommitSynchronizer>(Private(), std::move(source), std::move(target), mode,
                                                sizeOfPackedBlobs);
}

CommitSynchronizerInfo CommitSynchronizer::sync(const std::shared_ptr<Logging>& logging) {
    CommitSynchronizerInfo result;
    // A connection does not see its own writes in its data version: the
    // last commits tell of those.
    const int64_t sourceDataVersion = _source->dataVersion();
    const int64_t targetDataVersion = _target->dataVersion();
    const std::optional<CommitId> sourceLast = _source->lastCommitId();
    const std::optional<CommitId> targetLast = _target->lastCommitId();
    if (sourceDataVersion == _sourceDataVersion && targetDataVersion == _targetDataVersion &&
        sourceLast == _sourceLastCommitId && targetLast == _targetLastCommitId)
        return result;
    result.needTransmit = true;
    infoInCommitSynchronizer(logging, "sync started.");

    const std::set<CommitId> targetIds = _target->commitIds();
    std::vector<std::shared_ptr<CommitData>> commitDatas = _target->commitDataAll();
    const std::set<CommitId> sourceIds = _source->commitIds();
    const std::set<CommitId> missingInTarget = difference(sourceIds, targetIds);
    const auto syncData = _source->syncData(missingInTarget);
    if (!syncData)
        throw ContainerErrors::unexpectedNullValue(kCommitSynchronizerComponent, "sync");
    const auto codec = Codec::check(syncData->codecName());
    const std::string targetCodecName = _target->codecName();
    if (syncData->codecName() != targetCodecName)
        throw CommitSynchronizerErrors::codecMismatch(kCommitSynchronizerComponent, "sync", syncData->codecName(), targetCodecName);

    // One order for both directions: every commit after those it names.
    commitDatas.insert(commitDatas.end(), syncData->commitDatas().begin(), syncData->commitDatas().end());
    const auto sorted = CommitData::sort(commitDatas);

    if (_mode == Mode::Fetch || _mode == Mode::Sync) {
        const std::string targetDigest = _target->definitionsHexDigest();
        if (targetDigest != _source->definitionsHexDigest()) {
            result.fetch.extendInfo = _target->extendDefinitions(_source->definitions());
            infoInCommitSynchronizer(logging, "fetch:add " + std::to_string(result.fetch.extendInfo.count()) + " definitions.");
        }
        const auto definitions = _target->definitions();
        if (!missingInTarget.empty())
            transmitCommits("fetch:", sorted, missingInTarget, definitions, _source, _target, codec, _sizeOfPackedBlobs,
                            logging, result.fetch);
    }
    if (_mode == Mode::Push || _mode == Mode::Sync) {
        const std::string sourceDigest = _source->definitionsHexDigest();
        if (sourceDigest != _target->definitionsHexDigest()) {
            result.push.extendInfo = _source->extendDefinitions(_target->definitions());
            infoInCommitSynchronizer(logging, "push:add " + std::to_string(result.push.extendInfo.count()) + " definitions.");
        }
        const auto definitions = _target->definitions();
        // As found before the fetch: what it wrote into the target does not go back.
        const std::set<CommitId> missingInSource = difference(targetIds, sourceIds);
        if (!missingInSource.empty())
            transmitCommits("push:", sorted, missingInSource, definitions, _target, _source, codec, _sizeOfPackedBlobs,
                            logging, result.push);
    }
    infoInCommitSynchronizer(logging, "sync ended.");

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
    for (const auto& commitData : sorted) {
        const CommitHeader& header = *commitData->header();
        if (missing.count(header.commitId()) == 0)
            continue;
        // Between two commits, each with its blobs in transactions of their
        // own: a stop leaves the receiving side with whole commits whose
        // parents it has.
        WaitCheck::poll(kCommitSynchronizerComponent, "sync");
        ++transmit.commits;
        transmit.commitBytes += commitData->data().size();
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

} // namespace Korvid
