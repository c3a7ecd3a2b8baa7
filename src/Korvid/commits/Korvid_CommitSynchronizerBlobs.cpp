// The blob step of the synchronizer: what the receiving side lacks of the
// blobs a commit refers to, small ones in packs, large ones in pieces.
#include "Korvid_CommitSynchronizer.h"

#include "Korvid_BlobCopier.h"
#include "Korvid_BlobData.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitSynchronizerErrors.h"
#include "Korvid_Logging.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <unordered_map>

namespace Korvid {

namespace {

const std::string kCommitSynchronizerBlobsComponent = "Korvid.CommitSynchronizer";

void infoInCommitSynchronizerBlobs(const std::shared_ptr<Logging>& logging, const std::string& message) {
    if (logging)
        logging->info(message);
}

// One blob through a buffer of at most `limit` bytes. The receiving side
// lacked it frozen: a reservation it refuses to make again is one a failed
// copy left, and is filled all the same; a blob frozen there since is left
// (frozen meanwhile by another writer: the same bytes are there).
void copyAlone(const std::string& prefix, const BlobInfo& blobInfo, CommitDatabasing& sending,
               CommitDatabasing& receiving, uint64_t limit, const std::shared_ptr<Logging>& logging) {
    const std::string id = blobInfo.blobId().encoded();
    const auto tell = [&](BlobCopier::Step step, uint64_t size, uint64_t offset) {
        switch (step) {
        case BlobCopier::Step::Reserved:
            infoInCommitSynchronizerBlobs(logging, prefix + "create blob " + id + " (size=" + std::to_string(size) + ").");
            break;
        case BlobCopier::Step::Written:
            infoInCommitSynchronizerBlobs(logging, prefix + "write  blob " + id + " (size=" + std::to_string(size) +
                              ", offset=" + std::to_string(offset) + ").");
            break;
        case BlobCopier::Step::Frozen:
            infoInCommitSynchronizerBlobs(logging, prefix + "freeze blob " + id + ".");
            break;
        }
    };
    BlobCopier::copyOne(sending, blobInfo, receiving, limit, tell);
}

} // namespace

void CommitSynchronizer::transmitBlobs(const std::string& prefix, const std::set<BlobId>& blobIds,
                                       const std::shared_ptr<CommitDatabasing>& sending,
                                       const std::shared_ptr<CommitDatabasing>& receiving, uint64_t sizeOfPackedBlobs,
                                       const std::shared_ptr<Logging>& logging,
                                       CommitSynchronizerInfoTransmit& transmit) {
    if (sizeOfPackedBlobs == 0)
        throw CommitSynchronizerErrors::emptyPackSize(kCommitSynchronizerBlobsComponent, "transmitBlobs");
    const std::set<BlobId> unknown = receiving->unknownBlobIds(blobIds);
    if (unknown.empty())
        return;
    auto infos = sending->blobInfos(unknown);
    std::sort(infos.begin(), infos.end(), [](const std::shared_ptr<BlobInfo>& a, const std::shared_ptr<BlobInfo>& b) {
        return a->size() < b->size();
    });
    std::unordered_map<BlobId, std::shared_ptr<BlobInfo>> index;
    for (const auto& blobInfo : infos)
        index.emplace(blobInfo->blobId(), blobInfo);

    for (const std::set<BlobId>& pack : groupBlobs(infos, sizeOfPackedBlobs)) {
        WaitCheck::poll(kCommitSynchronizerBlobsComponent, "transmitBlobs");
        if (pack.size() == 1) {
            const BlobInfo& blobInfo = *index.at(*pack.begin());
            copyAlone(prefix, blobInfo, *sending, *receiving, sizeOfPackedBlobs, logging);
            ++transmit.blobs;
            transmit.blobBytes += blobInfo.size();
            continue;
        }
        const auto blobDatas = sending->blobDatas(pack);
        uint64_t bytes = 0;
        for (const auto& blobData : blobDatas)
            bytes += blobData->size();
        transmit.blobs += blobDatas.size();
        transmit.blobBytes += bytes;
        infoInCommitSynchronizerBlobs(logging, prefix + "create data for a group of " + std::to_string(pack.size()) +
                          " blob(s) (size=" + std::to_string(bytes) + ").");
        const std::set<BlobId> created = receiving->createBlobs(blobDatas);
        infoInCommitSynchronizerBlobs(logging, prefix + "create blobs (transmitted=" + std::to_string(blobDatas.size()) +
                          ", created=" + std::to_string(created.size()) + ")");
        if (created.size() == blobDatas.size())
            continue;
        std::set<BlobId> refused;
        for (const auto& blobData : blobDatas)
            if (created.count(blobData->blobId()) == 0) {
                if (logging)
                    logging->debug(prefix + " blob " + blobData->blobId().encoded() + "not created.");
                refused.insert(blobData->blobId());
            }
        // Refused over a reservation that a failed copy left: filled like a
        // blob sent alone.
        for (const BlobId& blobId : receiving->unknownBlobIds(refused))
            copyAlone(prefix, *index.at(blobId), *sending, *receiving, sizeOfPackedBlobs, logging);
    }
}

std::vector<std::set<BlobId>> CommitSynchronizer::groupBlobs(const std::vector<std::shared_ptr<BlobInfo>>& infos,
                                                             uint64_t limit) {
    std::vector<std::set<BlobId>> packs;
    std::set<BlobId> current;
    uint64_t total = 0;
    for (const auto& blobInfo : infos) {
        const uint64_t size = blobInfo->size();
        if (size >= limit) {
            packs.push_back({blobInfo->blobId()});
            continue;
        }
        // total < limit and size < limit: compared without overflow.
        if (size >= limit - total) {
            packs.push_back(std::move(current));
            current.clear();
            total = 0;
        }
        total += size;
        current.insert(blobInfo->blobId());
    }
    if (!current.empty())
        packs.push_back(std::move(current));
    return packs;
}

} // namespace Korvid
