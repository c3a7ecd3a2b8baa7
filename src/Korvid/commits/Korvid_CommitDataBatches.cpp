// Many commits of a store, read in requests whose replies fit a message.
#include "Korvid_CommitDataBatches.h"

#include "Korvid_CommitDatabasing.h"
#include "Korvid_Error.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace Korvid {

namespace {

constexpr uint64_t kDefaultReplyBudget = uint64_t(64) << 20;
// A store that holds its data as it holds the replies: a few of them.
constexpr uint64_t kHeldReplies = 4;
// The replies of a whole store asked for at once, when the sample says it
// fits them.
constexpr uint64_t kWholeReplies = 8;
// Records of unknown size: few enough to fit whatever a commit holds.
constexpr std::size_t kFirstBatch = 16;
// How much a batch may grow over the one before, so that commits growing
// in size along the ids are met by steps, not by a reply past the cap.
constexpr std::size_t kMostGrowth = 4;
// A record's ids, timestamp, type and lengths.
constexpr uint64_t kRecordOverhead = 96;
// The error of a reply too large for a message, which the server sends
// instead of the reply; the message layer sits above this one.
const std::string kMessageErrorsDomain = "RPCMessageErrors";
constexpr int64_t kMessageTooLarge = 0;

std::atomic<uint64_t> replyBudgetInCommitDataBatches{kDefaultReplyBudget};

// A reply's largest record keeps the reply's whole buffer as its data
// rather than a copy: held until taken, as a pass holds every record, each
// reply would stay whole beside the records copied out of it. Such a record
// takes a copy of its own bytes.
std::shared_ptr<CommitData> ownBytes(std::shared_ptr<CommitData>&& record) {
    if (!record || record->data().capacity() <= record->data().size() + record->data().size() / 4 + 4096)
        return std::move(record);
    return CommitData::make(std::shared_ptr<CommitHeader>(record->header()),
                            Blob(record->data().begin(), record->data().end()));
}

bool tooLarge(const Error& error) {
    return error.domain() == kMessageErrorsDomain && error.code() == kMessageTooLarge;
}

// Every record in one reply; none when that reply passes what a message
// holds.
std::optional<std::vector<std::shared_ptr<CommitData>>> wholeStore(CommitDatabasing& database) {
    try {
        return database.commitDataAll();
    } catch (const Error& error) {
        if (!tooLarge(error))
            throw;
    }
    return std::nullopt;
}

template <class Ask>
void inBatches(const std::set<CommitId>& commitIds, Ask&& ask, const CommitDataBatches::Each& each) {
    const uint64_t budget = CommitDataBatches::replyBudget();
    std::size_t count = kFirstBatch;
    auto from = commitIds.begin();
    std::size_t left = commitIds.size();
    while (left > 0) {
        const std::size_t asked = std::min(count, left);
        std::set<CommitId> batch;
        auto to = from;
        for (std::size_t i = 0; i < asked; ++i, ++to)
            batch.insert(batch.end(), *to);
        std::vector<std::shared_ptr<CommitData>> records;
        try {
            records = ask(batch);
        } catch (const Error& error) {
            // One commit past the cap can never be answered.
            if (!tooLarge(error) || asked == 1)
                throw;
            count = asked / 2;
            continue;
        }
        from = to;
        left -= asked;
        uint64_t bytes = 0;
        const std::size_t received = records.size();
        for (auto& record : records) {
            if (record)
                bytes += CommitDataBatches::replySize(*record);
            each(ownBytes(std::move(record)));
        }
        records.clear();
        const uint64_t perRecord = std::max<uint64_t>(1, bytes / std::max<std::size_t>(1, received));
        count = static_cast<std::size_t>(
            std::clamp<uint64_t>(budget / perRecord, 1, static_cast<uint64_t>(asked) * kMostGrowth));
    }
}

} // namespace

uint64_t CommitDataBatches::replyBudget() { return replyBudgetInCommitDataBatches.load(); }

uint64_t CommitDataBatches::heldBudget() { return kHeldReplies * replyBudget(); }

uint64_t CommitDataBatches::replySize(const CommitData& commitData) {
    return kRecordOverhead + commitData.data().size() + (commitData.header() ? commitData.header()->label().size() : 0);
}

CommitDataBatches::BudgetForTesting::BudgetForTesting(uint64_t replyBudget)
    : _previous(replyBudgetInCommitDataBatches.exchange(std::max<uint64_t>(1, replyBudget))) {}

CommitDataBatches::BudgetForTesting::~BudgetForTesting() { replyBudgetInCommitDataBatches.store(_previous); }

void CommitDataBatches::commitDatas(CommitDatabasing& database, const std::set<CommitId>& commitIds,
                                    const Each& each) {
    inBatches(commitIds, [&](const std::set<CommitId>& batch) { return database.commitDatas(batch); }, each);
}

bool CommitDataBatches::commitDataAll(CommitDatabasing& database, const Each& each) {
    return commitDataAll(database, database.commitIds(), each);
}

bool CommitDataBatches::commitDataAll(CommitDatabasing& database, Extent& known, const Each& each) {
    Extent found;
    const auto counted = [&](std::shared_ptr<CommitData>&& record) {
        ++found.records;
        if (record)
            found.bytes += replySize(*record);
        each(std::move(record));
    };
    if (known.records > 0 && known.bytes * 2 <= kWholeReplies * replyBudget()) {
        if (auto all = wholeStore(database)) {
            for (auto& record : *all)
                counted(ownBytes(std::move(record)));
            known = found;
            return true;
        }
    }
    const bool stored = commitDataAll(database, database.commitIds(), counted);
    known = found;
    return stored;
}

bool CommitDataBatches::commitDataAll(CommitDatabasing& database, const std::set<CommitId>& commitIds,
                                      const Each& each) {
    // Ids are digests: the first ones are a fair sample of the sizes.
    std::set<CommitId> sample;
    for (auto at = commitIds.begin(); at != commitIds.end() && sample.size() < kFirstBatch; ++at)
        sample.insert(sample.end(), *at);
    uint64_t bytes = 0;
    // Held until the way the rest comes is known: the whole store's reply
    // holds them too, in their place.
    std::vector<std::shared_ptr<CommitData>> first;
    commitDatas(database, sample, [&](std::shared_ptr<CommitData>&& record) {
        if (record)
            bytes += replySize(*record);
        first.push_back(std::move(record));
    });
    const auto handFirst = [&] {
        for (auto& record : first)
            each(std::move(record));
        first.clear();
    };
    if (sample.size() == commitIds.size()) {
        handFirst();
        return false;
    }
    // A store read by its ids looks each one up: one reply of every commit,
    // a scan of the store, is cheaper while it stays within a few budgets.
    const uint64_t estimate = bytes / std::max<std::size_t>(1, first.size()) * commitIds.size();
    if (estimate <= kWholeReplies * replyBudget()) {
        if (auto all = wholeStore(database)) {
            first.clear();
            for (auto& record : *all)
                each(ownBytes(std::move(record)));
            return true;
        }
    }
    handFirst();
    commitDatas(database, std::set<CommitId>(commitIds.upper_bound(*sample.rbegin()), commitIds.end()), each);
    return false;
}

std::shared_ptr<CommitSyncData> CommitDataBatches::syncData(CommitDatabasing& database,
                                                            const std::set<CommitId>& commitIds, const Each& each) {
    std::shared_ptr<CommitSyncData> first;
    bool null = false;
    const auto ask = [&](const std::set<CommitId>& batch) {
        auto reply = database.syncData(batch);
        if (!reply) {
            null = true;
            return std::vector<std::shared_ptr<CommitData>>{};
        }
        if (!first)
            first = CommitSyncData::make(std::string(reply->codecName()), std::string(reply->definitionsHexDigest()), {});
        return reply->commitDatas();
    };
    if (commitIds.empty())
        ask(commitIds);
    else
        inBatches(commitIds, ask, each);
    return null ? nullptr : first;
}

} // namespace Korvid
