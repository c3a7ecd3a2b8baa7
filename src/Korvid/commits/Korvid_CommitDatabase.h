#pragma once

#include "Korvid_BlobGetting.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitBatch.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitIdSet.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Korvid {

class BlobStream;
class CommitDatabaseAccess;
class CommitReadAhead;
class CommitMutableState;
class CommitStateSteps;
class Definitions;
class StreamCodecInstancing;

// What everything else uses a commit database through, whichever
// CommitDatabasing holds it (a file, memory, a server). It resolves the
// database's codec once, keeps a private copy of its definitions, builds new
// commits after checking they make sense, verifies the identity of every
// commit it loads, decodes the programs of Mutations commits, walks
// ancestry, and caches the headers and the commits it meets for its life
// (those it writes, and those a pass loads, while a state holds them).
//
// Commit-level failures are CommitErrors under "Korvid.CommitDatabase";
// everything else comes unchanged from the implementation. Entries that a
// transaction wrote and then rolled back leave the caches on their next
// lookup. One thread at a time; nothing locks.
class CommitDatabase : public BlobGetting {
    struct Private {
        explicit Private() = default;
    };

public:
    CommitDatabase(Private, std::shared_ptr<CommitDatabasing>&& commitDatabasing,
                   std::shared_ptr<StreamCodecInstancing>&& codec, std::shared_ptr<Definitions>&& definitions);
    ~CommitDatabase() override;

    // Resolves the implementation's codec (CodecErrors for an unknown name)
    // and copies its definitions.
    static std::shared_ptr<CommitDatabase> make(std::shared_ptr<CommitDatabasing> commitDatabasing);
    static std::shared_ptr<CommitDatabase> createInMemory();
    static std::shared_ptr<CommitDatabase> create(const std::filesystem::path& path, const std::string& documentation);
    static std::shared_ptr<CommitDatabase> open(const std::filesystem::path& path, bool readOnly);
    static bool isCompatible(const std::filesystem::path& path);
    // A commit database served by a commit database server, over TCP
    // (connect within 2 seconds) or a UNIX-domain socket. Built by the remote
    // layer, so this layer needs none of its headers; a program calling them
    // links korvid_remote.
    static std::shared_ptr<CommitDatabase> connect(const std::string& host, const std::string& service);
    static std::shared_ptr<CommitDatabase> connectLocal(const std::string& path);

    const std::shared_ptr<CommitDatabasing>& commitDatabasing() const { return _commitDatabasing; }
    const std::shared_ptr<StreamCodecInstancing>& streamCodecInstancing() const { return _codec; }
    bool inMemory();

    void close();
    bool isClosed();
    std::filesystem::path path();
    std::string codecName();
    UUId uuid();
    std::string documentation();

    // The cached copy, refreshed first when the stored digest changed.
    std::shared_ptr<Definitions> definitions();
    std::string definitionsHexDigest();
    // Extends the stored definitions, then always replaces the cached copy.
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& other);

    // BlobGetting, forwarded.
    std::shared_ptr<BlobStatistics> blobStatistics() override;
    std::set<BlobId> blobIds() override;
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) override;
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) override;
    std::optional<Blob> blob(const BlobId& blobId) override;
    Blob blobRead(int64_t rowId, uint64_t size) override;
    void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset);

    // Stores the blob under the id of its content and returns the id.
    BlobId createBlob(const BlobLayout& layout, const Blob& blob);
    // Streams for blobs too large for one call. A failed append or close
    // drops the stream in the store and rethrows.
    std::shared_ptr<BlobStream> blobStreamCreate(const BlobLayout& layout, uint64_t size);
    void blobStreamAppend(const std::shared_ptr<BlobStream>& stream, const uint8_t* data, uint64_t size);
    BlobId blobStreamClose(const std::shared_ptr<BlobStream>& stream);

    std::set<CommitId> commitIds();
    std::set<CommitId> headCommitIds();
    std::set<CommitId> childrenCommitIds(const CommitId& commitId);
    std::set<CommitId> nephewCommitIds(const CommitId& commitId);
    std::optional<CommitId> firstCommitId();
    std::optional<CommitId> lastCommitId();
    bool commitExists(const CommitId& commitId);

    // Unverified; CommitErrors 1 when unknown. Definitions are not refreshed.
    std::shared_ptr<CommitHeader> commitHeader(const CommitId& commitId);
    // Loaded once, verified against its id (CommitErrors 3 when the stored
    // header or data give another id) and decoded; CommitErrors 2 when unknown.
    std::shared_ptr<Commit> commit(const CommitId& commitId);

    // A commit's place in the DAG.
    struct Links {
        CommitId parentCommitId;
        CommitId targetCommitId;
        CommitType commitType;
    };
    // The links of the commit that commit() gives, loaded and checked the
    // same way. Walks over long histories read these alone: they sit in one
    // table of the graph, so a step touches no other object. Valid until the
    // commit leaves the caches. A walk that steps to a commit from the one
    // naming it as its parent or target passes that one as `neededBy`: a
    // missing commit then raises CommitErrors 0 naming both, as a damaged
    // file can make it, instead of the missing data of an id asked for.
    const Links& links(const CommitId& commitId, const CommitId& neededBy = CommitId::Invalid());
    // The links as the stored header gives them, unverified, with
    // commitHeader()'s error when unknown (or the one above, with
    // `neededBy`); a verified entry serves as well.
    const Links& headerLinks(const CommitId& commitId, const CommitId& neededBy = CommitId::Invalid());

    // Which link of a commit a graph step follows.
    enum class Step { Parent, Target };
    // The one rule of the graph: a commit names its parent, and a Merge
    // also its target, in that order. `f(id, step)` for each.
    template <class F>
    static void forEachParent(const Links& links, F&& f) {
        f(links.parentCommitId, Step::Parent);
        if (links.commitType == CommitType::Merge)
            f(links.targetCommitId, Step::Target);
    }
    // Whether `commitId` is `descendantId` or reached from it through
    // parents and merge targets, each commit passed checked against its id.
    // In a local file the walk reads the rows between the two in passes,
    // and no row placed below the lower; over a server a long walk asks for
    // every commit at once.
    bool isAncestor(const CommitId& commitId, const CommitId& descendantId);
    // The commits `commitId` reaches (itself included) that `otherId` does
    // not, highest first: a walk down from both that ends where the other
    // side reaches every commit still to take, so a branch costs its own
    // commits and the line beside it down to their fork. None when the
    // places cannot tell (the caller walks the whole history then).
    // `reachesOther`, when given, receives whether `commitId` reaches
    // `otherId`.
    std::optional<std::vector<CommitId>> reachedOnlyFrom(const CommitId& commitId, const CommitId& otherId,
                                                         bool* reachesOther = nullptr);
    // Neither is an ancestor of the other: they have diverged.
    bool isMergeable(const CommitId& parentCommitId, const CommitId& mergedCommitId);
    // Refuses a stored Merge commit whose parent and target have not
    // diverged (CommitErrors 2 under `component`), which the store never
    // lets in but a file written otherwise may hold: a state through it
    // would apply one history twice and lose another. Looks at each Merge
    // once in the facade's life, over the commits between its two (loaded
    // and verified as links() does), by their generations: a walk down from
    // the higher and, once that is long, up from the lower through the
    // children of the commits loaded; nothing for a commit of another type.
    void checkMerge(const std::string& component, const CommitId& mergeId);

    // New commits on `parentCommitId` (which must be stored, as must the
    // target); their ids.
    CommitId disableCommit(const std::string& label, const CommitId& parentCommitId, const CommitId& targetCommitId);
    CommitId enableCommit(const std::string& label, const CommitId& parentCommitId, const CommitId& targetCommitId);
    // Refuses two commits of which one is an ancestor of the other.
    CommitId mergeCommit(const std::string& label, const CommitId& parentCommitId, const CommitId& mergedCommitId);
    // The state's pending program as a Mutations commit on the state's
    // commit. The state must have been built on this facade's very
    // definitions object, and every blob it refers to must be stored.
    // Opens no transaction.
    CommitId commitMutations(const std::string& label, const std::shared_ptr<CommitMutableState>& mutableState);
    // Stores a built commit and caches it. When the id was stored already,
    // the stored header is the one cached.
    void storeCommit(const std::shared_ptr<Commit>& commit, Blob&& data);
    // Only a head can go (CommitErrors 11).
    void deleteCommit(const CommitId& commitId);
    void resetCommits();

    // Forgets a commit the caches may hold, as after a rollback that
    // removed it.
    void forgetCommit(const CommitId& commitId);

    // Runs `body` as one read of many commits, as a state build makes: the
    // first commit it misses is read alone; from the second on, over a local
    // file in one read transaction (unless one is open already), a commit
    // missed is read with the rows below it in one pass, more of them at
    // each miss; over a server, once the pass has missed many commits, every
    // commit in one request. Each is checked as commit() checks it
    // when it is taken, and the commits read are kept for the pass alone:
    // what outlives it is what the states built in it hold. Nested passes
    // are the outer one.
    void readPass(const std::function<void()>& body);

    // The steps of the states built last, a few of them: the state of a
    // child is made from its parent's steps. A commit's steps depend only
    // on the commits below it, which never change, so only removing
    // commits drops them. Null when not kept.
    std::shared_ptr<const CommitStateSteps> stateSteps(const CommitId& commitId);
    void keepStateSteps(const CommitId& commitId, std::shared_ptr<const CommitStateSteps> steps);
    // How many states' steps are kept.
    std::size_t stateStepsKept() const { return _stateSteps.size(); }

private:
    friend class CommitMergeAnalyzer;
    // Where the store lies, the facade's reads and writes that depend on
    // it: chosen once, when the facade is made.
    friend class CommitDatabaseAccess;
    friend class CommitDatabaseLocalAccess;
    friend class CommitDatabaseRemoteAccess;
    // The merge base by the places of the commits; none when they cannot
    // tell (the analyzer then walks every ancestor). What they told is
    // remembered for the pair, either way round, while the places hold.
    std::optional<std::optional<CommitId>> mergeBase(const CommitId& a, const CommitId& b);
    // A merge base the places told, for the commits `a` and `b`.
    struct KnownBase {
        CommitId a;
        CommitId b;
        std::optional<CommitId> base;
    };
    // isAncestor, its walk counted under `component`.
    bool reaches(const std::string& component, const CommitId& commitId, const CommitId& descendantId);
    // `body` in one read transaction of a local file, when none is open.
    template <class F>
    auto reading(F&& body) -> decltype(body());
    // `built`: here, after the builder's own checks of its parent and
    // target: a local store then does not hash the id again, nor walk a
    // Merge's ancestry, and only asks again, under its lock, that the parent
    // and target are still stored.
    // `answered`: for a Merge, whether its ancestry was answered on the file
    // as it still is; else the store asks it again.
    void storeCommit(const std::shared_ptr<Commit>& commit, Blob&& data, bool built, bool answered = true);
    void refreshDefinitions();
    // An entry of the graph's table; `verified` once the commit itself was
    // loaded and checked against its id (or built here). The flags follow
    // the links, in the bytes the members aligned to 8 leave before them:
    // a long history has a node per commit.
    struct Node {
        Links links;
        bool verified = false;
        // A Merge found to join two diverged commits.
        bool mergeChecked = false;
        // Written while a transaction was open: checked against the store
        // when next met, until that transaction is over.
        bool pending = false;
        // The places' epoch `place` was read in; another epoch's is none.
        uint8_t placeEpoch = 0;
        // One more than the greater of its parent's and its target's (a
        // root's is 1): every ancestor's is lower. 0 until asked for.
        uint64_t generation = 0;
        // The commit's rowid in a local file, 0 until read.
        int64_t place = 0;
        // The commit a pass loaded, while something (a state) holds it.
        std::weak_ptr<Commit> held;
    };
    // The commit's generation, and those below it, computed once, each
    // step counted under `component` (`neededBy` as for links()).
    uint64_t generation(const std::string& component, const CommitId& commitId, const CommitId& neededBy);
    // Whether `commitId` is `descendantId` or one of its ancestors, by the
    // generations alone (loading every ancestor of both).
    bool reachesByGenerations(const std::string& component, const CommitId& descendantId, const CommitId& commitId);
    // The children of every verified commit of the graph, built again once
    // the graph changed.
    const std::unordered_map<CommitId, std::vector<CommitId>>& childrenIndex();
    // The verified entry of a commit, loaded on a miss.
    Node& nodeOf(const CommitId& commitId);
    // `neededBy` as for links().
    std::shared_ptr<Commit> loadCommit(const CommitId& commitId, const CommitId& neededBy);
    // The commit, loaded on a miss, its verified links then in the table;
    // `loadedNode` receives the node of a commit loaded here, null else.
    std::shared_ptr<Commit> cached(const CommitId& commitId, const CommitId& neededBy, Node** loadedNode = nullptr);
    // The header, read on a miss, its links then in the table.
    std::shared_ptr<CommitHeader> cachedHeader(const CommitId& commitId, const CommitId& neededBy);
    // Puts the header's links into the table, marked verified or not.
    Node& remember(const CommitId& commitId, const CommitHeader& header, bool verified);
    Node& remember(const CommitId& commitId, const Links& links, bool verified);
    void checkCommitExists(const CommitId& commitId);
    // A commit written here, in the form a pass keeps its loads in, its node
    // holding it while something (a state) does: a long-lived writer holds
    // what a state of its head holds.
    void keepWritten(std::shared_ptr<CommitHeader>&& header, const Commit& commit, const Blob& data, bool pending);
    // The codec and definitions of the programs kept encoded, made anew
    // when either changed.
    const std::shared_ptr<const Commit::Decoding>& decoding();
    // False when a pending id turned out to be absent (it is then forgotten).
    bool confirm(const CommitId& commitId);

    // The stored record of a commit, from the rows a pass read ahead when
    // it is in one; null when not (then the caller reads it by its id).
    std::shared_ptr<CommitData> passRecord(const CommitId& commitId);
    struct Pass {
        int depth = 0;
        // Read ahead, newest row first, as a walk down a line takes them;
        // made at the pass's first read ahead.
        std::shared_ptr<CommitReadAhead> ahead;
        // Taken, not yet asked for by commit().
        std::unordered_map<CommitId, std::shared_ptr<Commit>> commits;
        std::size_t misses = 0;
        // The definitions asked for once.
        bool refreshed = false;
        // The rowid of the record passRecord took last, 0 when none: the
        // graph's node gets it as its place, so that later walks cut there.
        int64_t place = 0;
        // Makes the commits it loads.
        CommitBatch kept;
    };

    const std::shared_ptr<CommitDatabasing> _commitDatabasing;
    const std::shared_ptr<StreamCodecInstancing> _codec;
    std::shared_ptr<Definitions> _definitions;
    // The codec and definitions the programs a pass keeps encoded decode by.
    std::shared_ptr<const Commit::Decoding> _decoding;
    // Makes the commits written here that keepWritten keeps.
    CommitBatch _written;
    std::shared_ptr<Commit> _lastWritten;
    std::string _definitionsHexDigest;
    std::unordered_map<CommitId, std::shared_ptr<CommitHeader>> _headerCache;
    std::unordered_map<CommitId, std::shared_ptr<Commit>> _commitCache;
    // The graph: every commit met, whichever way it was met.
    std::unordered_map<CommitId, Node> _graph;
    // The nodes marked pending.
    std::size_t _pendingCount = 0;
    // Newest first.
    std::vector<std::pair<CommitId, std::shared_ptr<const CommitStateSteps>>> _stateSteps;
    // Newest first, a few of them: dropped with the places they were read
    // on, and with a commit they name.
    std::vector<KnownBase> _mergeBases;
    Pass _pass;
    // The nodes holding a commit a pass loaded, since the graph's were last
    // swept of those gone (once the count has doubled), and the count then.
    std::size_t _held = 0;
    std::size_t _heldSwept = 0;
    // Bumped at each change of the graph; the children index and the count
    // it was built at.
    uint64_t _graphChanges = 0;
    std::unordered_map<CommitId, std::vector<CommitId>> _children;
    uint64_t _childrenAt = 0;
    bool _childrenBuilt = false;
    // Made last, over the rest.
    const std::unique_ptr<CommitDatabaseAccess> _access;
};

} // namespace Korvid
