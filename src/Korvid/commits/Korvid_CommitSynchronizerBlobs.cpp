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

// One blob read through a buffer of at most `limit` bytes, hashed as it is
// read and kept aside, then written and frozen only under the id it hashes
// to. The receiving side lacked
// it frozen: a reservation it holds already is one a failed copy left, and
// is replaced all the same; a blob frozen there since is left (frozen
// meanwhile by another writer: the same bytes are there).
BlobCopier::Outcome copyAlone(const std::string& prefix, const BlobInfo& blobInfo, CommitDatabasing& sending,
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
    return BlobCopier::copyOneChecked(sending, blobInfo, receiving, limit, tell);
}

// Whether an entry of a pack is one asked for, the first of its id, and
// its layout and bytes hash to that id: another writes nothing.
bool isSound(const std::shared_ptr<BlobData>& blobData, const std::set<BlobId>& pack, std::set<BlobId>& taken) {
    if (!blobData || pack.count(blobData->blobId()) == 0 || taken.count(blobData->blobId()) != 0 ||
        BlobId(blobData->blobLayout(), blobData->blob()) != blobData->blobId())
        return false;
    taken.insert(blobData->blobId());
    return true;
}

} // namespace

void CommitSynchronizer::transmitBlobs(const std::string& prefix, const std::set<BlobId>& blobIds,
                                       const std::shared_ptr<CommitDatabasing>& sending,
                                       const std::shared_ptr<CommitDatabasing>& receiving, uint64_t sizeOfPackedBlobs,
                                       const std::shared_ptr<Logging>& logging,
                                       CommitSynchronizerInfoTransmit& transmit) {
    sendBlobs(prefix, blobIds, sending, receiving, sizeOfPackedBlobs, logging, transmit);
}

std::set<BlobId> CommitSynchronizer::sendBlobs(const std::string& prefix, const std::set<BlobId>& blobIds,
                                               const std::shared_ptr<CommitDatabasing>& sending,
                                               const std::shared_ptr<CommitDatabasing>& receiving,
                                               uint64_t sizeOfPackedBlobs, const std::shared_ptr<Logging>& logging,
                                               CommitSynchronizerInfoTransmit& transmit) {
    if (sizeOfPackedBlobs == 0)
        throw CommitSynchronizerErrors::emptyPackSize(kCommitSynchronizerBlobsComponent, "transmitBlobs");
    // What is still missing once the packs are through: each id leaves it
    // as it is found or stored on the receiving side.
    std::set<BlobId> missing = receiving->unknownBlobIds(blobIds);
    if (missing.empty())
        return missing;
    // Infos of ids not asked for, and a second info of one id, are left out.
    std::vector<std::shared_ptr<BlobInfo>> infos;
    std::unordered_map<BlobId, std::shared_ptr<BlobInfo>> index;
    for (auto& blobInfo : sending->blobInfos(missing))
        if (blobInfo && missing.count(blobInfo->blobId()) != 0 && index.emplace(blobInfo->blobId(), blobInfo).second)
            infos.push_back(std::move(blobInfo));
    std::sort(infos.begin(), infos.end(), [](const std::shared_ptr<BlobInfo>& a, const std::shared_ptr<BlobInfo>& b) {
        return a->size() < b->size();
    });
    const auto sendAlone = [&](const BlobInfo& blobInfo) {
        if (copyAlone(prefix, blobInfo, *sending, *receiving, sizeOfPackedBlobs, logging) ==
            BlobCopier::Outcome::Refused)
            return false;
        missing.erase(blobInfo.blobId());
        return true;
    };

    for (const std::set<BlobId>& pack : groupBlobs(infos, sizeOfPackedBlobs)) {
        WaitCheck::poll(kCommitSynchronizerBlobsComponent, "transmitBlobs");
        if (pack.size() == 1) {
            const BlobInfo& blobInfo = *index.at(*pack.begin());
            if (sendAlone(blobInfo)) {
                ++transmit.blobs;
                transmit.blobBytes += blobInfo.size();
            }
            continue;
        }
        std::vector<std::shared_ptr<BlobData>> blobDatas;
        std::set<BlobId> taken;
        uint64_t bytes = 0;
        for (auto& blobData : sending->blobDatas(pack))
            if (isSound(blobData, pack, taken)) {
                bytes += blobData->size();
                blobDatas.push_back(std::move(blobData));
            }
        transmit.blobs += blobDatas.size();
        transmit.blobBytes += bytes;
        infoInCommitSynchronizerBlobs(logging, prefix + "create data for a group of " + std::to_string(pack.size()) +
                          " blob(s) (size=" + std::to_string(bytes) + ").");
        const std::set<BlobId> created = receiving->createBlobs(blobDatas);
        infoInCommitSynchronizerBlobs(logging, prefix + "create blobs (transmitted=" + std::to_string(blobDatas.size()) +
                          ", created=" + std::to_string(created.size()) + ")");
        std::set<BlobId> refused;
        for (const auto& blobData : blobDatas) {
            if (created.count(blobData->blobId()) != 0) {
                missing.erase(blobData->blobId());
                continue;
            }
            if (logging)
                logging->debug(prefix + " blob " + blobData->blobId().encoded() + "not created.");
            refused.insert(blobData->blobId());
        }
        if (refused.empty())
            continue;
        // Refused over a reservation that a failed copy left: replaced like
        // a blob sent alone, by the layout and size its sound bytes have.
        // Refused as frozen meanwhile: there.
        const std::set<BlobId> unknown = receiving->unknownBlobIds(refused);
        for (const auto& blobData : blobDatas) {
            if (refused.count(blobData->blobId()) == 0)
                continue;
            if (unknown.count(blobData->blobId()) == 0)
                missing.erase(blobData->blobId());
            else
                sendAlone(BlobInfo(blobData->blobId(), blobData->blobLayout(), blobData->size(), false, 0));
        }
    }
    return missing;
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
