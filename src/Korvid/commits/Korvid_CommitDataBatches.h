#pragma once

#include "Korvid_CommitData.h"
#include "Korvid_CommitId.h"
#include "Korvid_CommitSyncData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

namespace Korvid {

class CommitDatabasing;

// Reads many commits of a store in requests whose replies stay well within
// a message: a server's one reply for a whole long history can pass what a
// message holds, and would be held whole besides. Each request asks for
// ids in ascending order, as many as the records of the one before say fit
// the budget; a reply that still does not fit is asked for again in halves.
// Only the operations for given ids are used, which every server answers.
class CommitDataBatches {
public:
    using Each = std::function<void(std::shared_ptr<CommitData>&&)>;

    // The bytes of records a request asks for, about.
    static uint64_t replyBudget();
    // The bytes of commit data a reader of many commits holds at once; past
    // them it keeps their headers and reads the rest again where needed.
    static uint64_t heldBudget();
    // About what a record takes in a reply.
    static uint64_t replySize(const CommitData& commitData);

    // Lowers the budget while it lives, so that tests reach a history past
    // it at a small size.
    class BudgetForTesting {
    public:
        explicit BudgetForTesting(uint64_t replyBudget);
        ~BudgetForTesting();
        BudgetForTesting(const BudgetForTesting&) = delete;
        BudgetForTesting& operator=(const BudgetForTesting&) = delete;

    private:
        uint64_t _previous;
    };

    // The stored records of `commitIds` through commitDatas, in ascending id
    // order, each handed to `each` (unknown ids are skipped).
    static void commitDatas(CommitDatabasing& database, const std::set<CommitId>& commitIds, const Each& each);
    // What a read of every record found: a reader that read the store a
    // moment ago knows its size without asking commitIds.
    struct Extent {
        uint64_t records = 0;
        uint64_t bytes = 0;
    };

    // Every stored record, as the ids commitIds gives: in one commitDataAll,
    // in the store's order, when a first batch says they fit a few budgets;
    // else that batch, then the rest in batches. True when they came in the
    // store's order.
    static bool commitDataAll(CommitDatabasing& database, const Each& each);
    // The same at once, without commitIds, when `known` (what the last read
    // found) is within half of what that one reply may take, the rest room
    // to grow: a store past the cap is refused, and read as above. `known`
    // becomes what this read found.
    static bool commitDataAll(CommitDatabasing& database, Extent& known, const Each& each);
    // The same with the ids commitIds gave.
    static bool commitDataAll(CommitDatabasing& database, const std::set<CommitId>& commitIds, const Each& each);
    // The same through syncData: its codec name and digest, as the first
    // reply gives them, with no records (theirs go to `each`); null when a
    // reply is null. No ids still ask once.
    static std::shared_ptr<CommitSyncData> syncData(CommitDatabasing& database, const std::set<CommitId>& commitIds,
                                                    const Each& each);
};

} // namespace Korvid
