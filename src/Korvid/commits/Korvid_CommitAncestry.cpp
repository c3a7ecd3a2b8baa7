// The one ancestry walk: whether a commit reaches another, and the merge base of two, cut off by their places.
#include "Korvid_CommitAncestry.h"

#include "Korvid_CommitIdSet.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korvid {

namespace {
const char* const kWalk = "walk";
// The rows a streamed walk passes by, for each commit it seeks, before it
// looks them up to skip the rows between: a look-up costs some rows.
constexpr std::size_t kRowsPerLookUp = 64;

// A commit still to walk, with the commit that named it and that one's
// place (0 for a start).
struct Step {
    CommitId commitId;
    CommitId neededBy;
    int64_t above;
};

// The commits a streamed walk still looks for, each with the commit that
// named it. A history is seldom wider than a few branches: a short list,
// held in a map once it grows.
class Frontier {
public:
    explicit Frontier(const CommitId& start) : _narrow{{start, CommitId::Invalid()}} {}

    bool empty() const { return size() == 0; }
    std::size_t size() const { return _isWide ? _wide.size() : _narrow.size(); }

    void reach(const CommitId& next, const CommitId& neededBy) {
        if (!next.isValid())
            return;
        if (_isWide) {
            _wide.try_emplace(next, neededBy);
            return;
        }
        for (const auto& held : _narrow)
            if (held.first == next)
                return;
        _narrow.emplace_back(next, neededBy);
        if (_narrow.size() > kNarrowFrontier) {
            _isWide = true;
            _wide.insert(_narrow.begin(), _narrow.end());
            _narrow.clear();
        }
    }

    // Whether the row is one looked for; it is not any more.
    bool take(const CommitId& current) {
        if (_isWide)
            return _wide.erase(current) != 0;
        for (auto& held : _narrow)
            if (held.first == current) {
                if (&held != &_narrow.back())
                    held = std::move(_narrow.back());
                _narrow.pop_back();
                return true;
            }
        return false;
    }

    // Each commit still looked for, with the one that named it.
    template <typename F>
    bool all(F&& f) const {
        if (_isWide)
            return std::all_of(_wide.begin(), _wide.end(), [&](const auto& held) { return f(held.first, held.second); });
        return std::all_of(_narrow.begin(), _narrow.end(), [&](const auto& held) { return f(held.first, held.second); });
    }

private:
    static constexpr std::size_t kNarrowFrontier = 16;
    std::vector<std::pair<CommitId, CommitId>> _narrow;
    std::unordered_map<CommitId, CommitId> _wide;
    bool _isWide = false;
};

// The walk over a file's rows as a pass streams them, newest first, down to
// the row above the commit looked for: a row is stored after the rows it
// names, so a commit sought is met below every commit naming it, and a walk
// down a line costs a comparison a row. A long run of rows that are not
// sought (another history's) makes it look the commits sought up and go on
// from the highest of them, or stop once all lie below the cut. None when it
// cannot tell: no stream or no places, or a commit sought that no row met
// where it lies (a row the pass could not read, or one stored above a row
// naming it); the walk commit by commit answers then.
std::optional<bool> reachesStreamed(CommitAncestry::Access& access, const std::string& component,
                                    const CommitId& commitId, const CommitId& descendantId) {
    if (!access.streams() || !commitId.isValid())
        return std::nullopt;
    const std::optional<int64_t> top = access.place(descendantId);
    const std::optional<int64_t> floor = access.place(commitId);
    if (!top || !floor || *top <= 0 || *floor <= 0)
        return std::nullopt;
    Frontier frontier(descendantId);
    std::vector<CommitId> cut;
    for (int64_t highest = *top; highest > *floor;) {
        // Below it, no row has been streamed yet.
        int64_t unseen = *floor + 1;
        std::size_t misses = 0;
        bool found = false;
        access.rowsDown(highest, *floor + 1, [&](const CommitId& current, const SQLiteTableCommit::Links& links) {
            WaitCheck::count(component, kWalk);
            if (!frontier.take(current)) {
                if (++misses < kRowsPerLookUp * frontier.size())
                    return true;
                unseen = links.rowId;
                return false;
            }
            misses = 0;
            found = links.parentCommitId == commitId ||
                    (links.commitType == CommitType::Merge && links.targetCommitId == commitId);
            frontier.reach(links.parentCommitId, current);
            if (links.commitType == CommitType::Merge)
                frontier.reach(links.targetCommitId, current);
            return !found && !frontier.empty();
        });
        if (found)
            return true;
        // Each commit still sought lies below the rows streamed, or is
        // missing (the look-up's error names the commit that needs it).
        highest = 0;
        cut.clear();
        const bool placed = frontier.all([&](const CommitId& sought, const CommitId& neededBy) {
            WaitCheck::count(component, kWalk);
            const std::optional<int64_t> place = access.place(sought);
            if (!place) {
                access.entry(sought, neededBy, *floor);
                return false;
            }
            if (*place <= 0 || *place >= unseen)
                return false;
            if (*place <= *floor)
                cut.push_back(sought);
            highest = std::max(highest, *place);
            return true;
        });
        if (!placed)
            return std::nullopt;
        for (const CommitId& below : cut)
            frontier.take(below);
    }
    return false;
}
} // namespace

bool CommitAncestry::reaches(Access& access, const std::string& component, const CommitId& commitId,
                             const CommitId& descendantId) {
    if (commitId == descendantId)
        return true;
    if (const std::optional<bool> streamed = reachesStreamed(access, component, commitId, descendantId))
        return *streamed;
    // The descendant is read first, as every walk from it would.
    const Entry top = access.entry(descendantId, CommitId::Invalid(), 0);
    // The invalid id is what every root names, and an id that is not stored
    // has no place: only a whole walk answers for them.
    const std::optional<int64_t> place = commitId.isValid() ? access.place(commitId) : std::nullopt;
    int64_t floor = place.value_or(0);
    while (true) {
        if (floor > 0 && top.place > 0 && top.place <= floor)
            return false;
        CommitIdSet visited;
        std::vector<Step> stack{{descendantId, CommitId::Invalid(), 0}};
        bool disordered = false;
        while (!stack.empty() && !disordered) {
            const Step step = stack.back();
            stack.pop_back();
            if (step.commitId == commitId)
                return true;
            if (!step.commitId.isValid() || (visited.size() != 0 && visited.contains(step.commitId)))
                continue;
            // Cut off, every edge goes down (one that does not ends the pass):
            // with nothing else pending, every commit still to come lies below
            // this one and none leads back to it, so a line is walked without
            // the set. A walk that is not cut off keeps it, against a file whose
            // rows name each other in a ring.
            if (!stack.empty() || floor == 0)
                visited.insert(step.commitId);
            WaitCheck::count(component, kWalk);
            const Entry entry = access.entry(step.commitId, step.neededBy, floor);
            if (floor > 0 && entry.place > 0) {
                if (step.above > 0 && entry.place >= step.above) {
                    disordered = true;
                    continue;
                }
                // Below the commit looked for, or beside it: no way leads
                // up to it from there.
                if (entry.place <= floor)
                    continue;
            }
            // Depth first, the parent's whole line before a merge's target.
            const std::size_t mark = stack.size();
            CommitDatabase::forEachParent(entry.links, [&](const CommitId& next, CommitDatabase::Step) {
                stack.push_back(Step{next, step.commitId, entry.place});
            });
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
        }
        if (!disordered)
            return false;
        // A commit placed above one naming it: the places say nothing here.
        floor = 0;
    }
}

namespace {

enum : uint8_t { kSideA = 1, kSideB = 2, kBoth = 3, kStale = 4 };

// Each commit either start reaches, the highest placed taken first, painted
// with the sides that reach it: every commit naming it is taken before it,
// so its paint is whole when `taken` sees it with its links, which may add
// kStale for its ancestors to inherit. The walk ends once every commit still queued holds
// a bit of `settled`. False when the places cannot tell (unknown, or a file
// written out of order).
template <class Taken>
bool paintDown(CommitAncestry::Access& access, const std::string& component, const CommitId& a,
               const CommitAncestry::Entry& ofA, const CommitId& b, const CommitAncestry::Entry& ofB, uint8_t settled,
               Taken&& taken) {
    if (ofA.place <= 0 || ofB.place <= 0)
        return false;
    struct Queued {
        int64_t place;
        CommitId commitId;
        bool operator<(const Queued& other) const { return place < other.place; }
    };
    std::priority_queue<Queued> queue;
    std::unordered_map<CommitId, uint8_t> paint;
    std::unordered_map<CommitId, CommitDatabase::Links> waiting;
    CommitIdSet taken_;
    std::size_t live = 0;
    const auto add = [&](const CommitId& commitId, const CommitAncestry::Entry& entry, uint8_t sides) {
        const auto [found, inserted] = paint.try_emplace(commitId, 0);
        const uint8_t before = found->second;
        found->second = before | sides;
        if (inserted) {
            queue.push(Queued{entry.place, commitId});
            waiting.emplace(commitId, entry.links);
            live += (sides & settled) == 0 ? 1 : 0;
        } else if ((before & settled) == 0 && (sides & settled) != 0) {
            --live;
        }
    };
    add(a, ofA, kSideA);
    add(b, ofB, kSideB);
    while (live > 0) {
        const Queued top = queue.top();
        queue.pop();
        WaitCheck::count(component, kWalk);
        taken_.insert(top.commitId);
        uint8_t sides = paint.at(top.commitId);
        if ((sides & settled) == 0)
            --live;
        const auto links = waiting.extract(top.commitId);
        taken(top.commitId, links.mapped(), sides);
        bool disordered = false;
        CommitDatabase::forEachParent(links.mapped(), [&](const CommitId& next, CommitDatabase::Step) {
            if (!next.isValid() || disordered)
                return;
            const CommitAncestry::Entry entry = access.entry(next, top.commitId, 0);
            if (entry.place <= 0 || entry.place >= top.place || taken_.contains(next)) {
                disordered = true;
                return;
            }
            add(next, entry, sides);
        });
        if (disordered)
            return false;
    }
    return true;
}

// Whether every commit of the frontier is stored below `row` (the highest
// of them in `highest`); a missing one raises the look-up's error naming
// the commit that needs it.
template <class Frontier>
bool placedBelow(CommitAncestry::Access& access, const std::string& component, const Frontier& frontier, int64_t row,
                 int64_t& highest) {
    for (const auto& [sought, entry] : frontier) {
        WaitCheck::count(component, kWalk);
        const std::optional<int64_t> place = access.place(sought);
        if (!place) {
            access.entry(sought, entry.neededBy, 0);
            return false;
        }
        if (*place <= 0 || *place >= row)
            return false;
        highest = std::max(highest, *place);
    }
    return true;
}

// The same walk over a local file's rows as a pass streams them, newest
// first: a row is stored after the rows it names, so a commit's row comes
// after every row naming it and its paint is whole when met. It holds only
// the commits still looked for, and a long run of rows that are not (another
// line's) makes it look them up and go on from the highest. None when it
// cannot tell: no stream or no places, or a commit looked for that no row
// met where it lies; `taken` has then seen some commits.
template <class Taken>
std::optional<bool> paintStreamed(CommitAncestry::Access& access, const std::string& component, const CommitId& a,
                                  const CommitId& b, uint8_t settled, Taken&& taken) {
    if (!access.streamsLinks())
        return std::nullopt;
    const std::optional<int64_t> placeA = access.place(a);
    const std::optional<int64_t> placeB = access.place(b);
    if (!placeA || !placeB || *placeA <= 0 || *placeB <= 0)
        return std::nullopt;
    struct Sought {
        uint8_t sides;
        CommitId neededBy;
    };
    std::unordered_map<CommitId, Sought> frontier;
    std::size_t live = 0;
    const auto add = [&](const CommitId& commitId, uint8_t sides, const CommitId& neededBy) {
        if (!commitId.isValid())
            return;
        const auto [found, inserted] = frontier.try_emplace(commitId, Sought{0, neededBy});
        const uint8_t before = found->second.sides;
        found->second.sides = before | sides;
        if (inserted)
            live += (sides & settled) == 0 ? 1 : 0;
        else if ((before & settled) == 0 && (sides & settled) != 0)
            --live;
    };
    add(a, kSideA, CommitId::Invalid());
    add(b, kSideB, CommitId::Invalid());
    // The row taken last.
    int64_t at = 0;
    for (int64_t highest = std::max(*placeA, *placeB); live > 0;) {
        // From here up, every row has been streamed.
        int64_t unseen = 1;
        std::size_t misses = 0;
        access.rowsDown(highest, 1, [&](const CommitId& current, const SQLiteTableCommit::Links& links) {
            WaitCheck::count(component, kWalk);
            const auto found = frontier.find(current);
            if (found == frontier.end()) {
                if (++misses < kRowsPerLookUp * frontier.size())
                    return true;
                unseen = links.rowId;
                return false;
            }
            misses = 0;
            at = links.rowId;
            uint8_t sides = found->second.sides;
            frontier.erase(found);
            if ((sides & settled) == 0)
                --live;
            taken(current, CommitDatabase::Links{links.parentCommitId, links.targetCommitId, links.commitType}, sides);
            add(links.parentCommitId, sides, current);
            if (links.commitType == CommitType::Merge)
                add(links.targetCommitId, sides, current);
            return live > 0;
        });
        if (live == 0)
            break;
        // Each commit still looked for lies below the rows streamed, or is
        // missing (the look-up's error names the commit that needs it).
        highest = 0;
        if (!placedBelow(access, component, frontier, unseen, highest))
            return std::nullopt;
    }
    // What is left lies below the row taken last, or the rows were not in
    // order and a commit was taken before one naming it.
    int64_t highest = 0;
    if (!placedBelow(access, component, frontier, at, highest))
        return std::nullopt;
    return true;
}

// The paint walk streamed when it can, else queued.
template <class Taken, class Reset>
bool paint(CommitAncestry::Access& access, const std::string& component, const CommitId& a,
           const CommitAncestry::Entry& ofA, const CommitId& b, const CommitAncestry::Entry& ofB, uint8_t settled,
           Taken&& taken, Reset&& reset) {
    if (const std::optional<bool> streamed = paintStreamed(access, component, a, b, settled, taken))
        return *streamed;
    reset();
    return paintDown(access, component, a, ofA, b, ofB, settled, taken);
}

} // namespace

std::optional<std::optional<CommitId>> CommitAncestry::mergeBase(Access& access, const std::string& component,
                                                                 const CommitId& a, const CommitId& b) {
    const Entry ofA = access.entry(a, CommitId::Invalid(), 0);
    const Entry ofB = access.entry(b, CommitId::Invalid(), 0);
    if (a == b)
        return std::optional<CommitId>(a);
    // A common ancestor that no common ancestor taken before reaches is a
    // base; what a base reaches is stale, and the walk ends once every
    // commit still queued is.
    std::vector<CommitId> bases;
    const bool told = paint(
        access, component, a, ofA, b, ofB, kStale,
        [&](const CommitId& commitId, const CommitDatabase::Links&, uint8_t& sides) {
            if ((sides & kBoth) == kBoth && (sides & kStale) == 0) {
                bases.push_back(commitId);
                sides |= kStale;
            }
        },
        [&] { bases.clear(); });
    if (!told)
        return std::nullopt;
    if (bases.size() != 1)
        return std::optional<CommitId>();
    return std::optional<CommitId>(bases.front());
}

std::optional<std::vector<CommitId>> CommitAncestry::reachedOnlyFrom(Access& access, const std::string& component,
                                                                      const CommitId& commitId,
                                                                      const CommitId& otherId, bool* reachesOther) {
    const Entry ofOther = access.entry(otherId, CommitId::Invalid(), 0);
    const Entry ofCommit = access.entry(commitId, CommitId::Invalid(), 0);
    bool reached = commitId == otherId;
    if (reachesOther != nullptr)
        *reachesOther = reached;
    if (reached)
        return std::vector<CommitId>();
    // Once the other side reaches a commit it reaches every commit below:
    // the walk ends when it reaches every commit still queued.
    std::vector<CommitId> only;
    const bool told = paint(
        access, component, otherId, ofOther, commitId, ofCommit, kSideA,
        [&](const CommitId& taken, const CommitDatabase::Links& links, uint8_t& sides) {
            if (sides != kSideB)
                return;
            only.push_back(taken);
            // What names the other commit is not its ancestor: it is taken
            // before the walk ends.
            bool names = false;
            CommitDatabase::forEachParent(links, [&](const CommitId& next, CommitDatabase::Step) {
                names = names || next == otherId;
            });
            reached = reached || names;
        },
        [&] {
            only.clear();
            reached = false;
        });
    if (!told)
        return std::nullopt;
    if (reachesOther != nullptr)
        *reachesOther = reached;
    return only;
}

} // namespace Korvid
