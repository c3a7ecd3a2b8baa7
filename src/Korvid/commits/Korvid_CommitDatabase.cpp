// The commit database everything else uses, over whichever CommitDatabasing holds it.
#include "Korvid_CommitDatabase.h"

#include "Korvid_BlobId.h"
#include "Korvid_BlobStream.h"
#include "Korvid_Codec.h"
#include "Korvid_CommitAncestry.h"
#include "Korvid_CommitDatabaseAccess.h"
#include "Korvid_CommitDataCheck.h"
#include "Korvid_CommitDatabaseSQLite.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitIdSet.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitReadAhead.h"
#include "Korvid_CommitStateSteps.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLite.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <vector>

namespace Korvid {

namespace {
// The component name this code hands to the errors it throws and to most of the work it counts;
// only the merge base's walk is counted under a name of its own.
const std::string kCommitDatabaseComponent = "Korvid.CommitDatabase";
// A few states: a store's own, the ones a program compares it with.
constexpr std::size_t kStateStepsKept = 8;
// The steps down from a Merge's higher commit before its check also walks up
// from the lower one, through an index of every loaded commit's children.
constexpr std::size_t kDownBeforeUp = 64;
// The merge bases remembered: the pairs a program merges.
constexpr std::size_t kMergeBasesKept = 64;
// Where a merge base's walk is counted.
const std::string kCommitMergeBaseComponent = "Korvid.CommitMergeAnalyzer";
// inMemory() compares the store's path with this value, so it has to match the path that an
// in-memory store reports for itself.
const std::filesystem::path kInMemoryPathInCommitDatabase = "InMemory";
} // namespace

// The digest is read from the _definitions member because the parameter of nearly the same name
// has already been moved from and is null by then. The access object takes a reference to this
// database and so belongs to this one object.
CommitDatabase::CommitDatabase(Private, std::shared_ptr<CommitDatabasing>&& commitDatabasing,
                               std::shared_ptr<StreamCodecInstancing>&& codec,
                               std::shared_ptr<Definitions>&& definitions)
    : _commitDatabasing(std::move(commitDatabasing)),
      _codec(std::move(codec)), _definitions(std::move(definitions)),
      _definitionsHexDigest(_definitions->hexDigest()), _access(CommitDatabaseAccess::make(*this)) {}

CommitDatabase::~CommitDatabase() = default;

// The codec and the definitions are read from the store before it is moved into the new object;
// read afterwards, they would go through an empty pointer. A null store is refused first. The
// definitions are taken as a copy, which this object replaces when the stored digest changes.
std::shared_ptr<CommitDatabase> CommitDatabase::make(std::shared_ptr<CommitDatabasing> commitDatabasing) {
    if (!commitDatabasing)
        throw ContainerErrors::unexpectedNullValue(kCommitDatabaseComponent, "make");
    auto codec = Codec::check(commitDatabasing->codecName());
    auto definitions = commitDatabasing->definitions()->copy();
    return std::make_shared<CommitDatabase>(Private(), std::move(commitDatabasing), std::move(codec),
                                            std::move(definitions));
}

std::shared_ptr<CommitDatabase> CommitDatabase::createInMemory() { return make(CommitDatabaseSQLite::createInMemory()); }

std::shared_ptr<CommitDatabase> CommitDatabase::create(const std::filesystem::path& path,
                                                       const std::string& documentation) {
    return make(CommitDatabaseSQLite::create(path, documentation));
}

std::shared_ptr<CommitDatabase> CommitDatabase::open(const std::filesystem::path& path, bool readOnly) {
    return make(CommitDatabaseSQLite::open(path, readOnly));
}

bool CommitDatabase::isCompatible(const std::filesystem::path& path) { return CommitDatabaseSQLite::isCompatible(path); }

bool CommitDatabase::inMemory() { return path() == kInMemoryPathInCommitDatabase; }

void CommitDatabase::close() { _commitDatabasing->close(); }

bool CommitDatabase::isClosed() { return _commitDatabasing->isClosed(); }

std::filesystem::path CommitDatabase::path() { return _commitDatabasing->path(); }

std::string CommitDatabase::codecName() { return _commitDatabasing->codecName(); }

UUId CommitDatabase::uuid() { return _commitDatabasing->uuid(); }

std::string CommitDatabase::documentation() { return _commitDatabasing->documentation(); }

// Asks the store for the digest first and reads the definitions again only when it differs from
// the one kept. A change puts a new object in _definitions, and others compare it by pointer:
// decoding() then makes a new Decoding, and commitMutations() refuses a state that still holds the
// former object.
void CommitDatabase::refreshDefinitions() {
    const std::string digest = _commitDatabasing->definitionsHexDigest();
    if (digest == _definitionsHexDigest)
        return;
    _definitions = _commitDatabasing->definitions()->copy();
    _definitionsHexDigest = _definitions->hexDigest();
}

std::shared_ptr<Definitions> CommitDatabase::definitions() {
    refreshDefinitions();
    return _definitions;
}

std::string CommitDatabase::definitionsHexDigest() {
    refreshDefinitions();
    return _definitionsHexDigest;
}

// Reads the definitions again without comparing digests, since the call itself may have just
// changed them. The object is replaced, so a mutable state that holds the former one no longer
// passes the pointer comparison in commitMutations().
DefinitionsExtendInfo CommitDatabase::extendDefinitions(const std::shared_ptr<Definitions>& other) {
    DefinitionsExtendInfo info = _commitDatabasing->extendDefinitions(other);
    _definitions = _commitDatabasing->definitions()->copy();
    _definitionsHexDigest = _definitions->hexDigest();
    return info;
}

std::shared_ptr<BlobStatistics> CommitDatabase::blobStatistics() { return _commitDatabasing->blobStatistics(); }

std::set<BlobId> CommitDatabase::blobIds() { return _commitDatabasing->blobIds(); }

std::shared_ptr<BlobInfo> CommitDatabase::blobInfo(const BlobId& blobId) { return _commitDatabasing->blobInfo(blobId); }

std::vector<std::shared_ptr<BlobInfo>> CommitDatabase::blobInfos(const std::set<BlobId>& blobIds) {
    return _commitDatabasing->blobInfos(blobIds);
}

std::optional<Blob> CommitDatabase::blob(const BlobId& blobId) { return _commitDatabasing->blob(blobId); }

Blob CommitDatabase::blobRead(int64_t rowId, uint64_t size) {
    // No row holds more than a chunk: a larger size is refused before the
    // buffer is taken.
    SQLiteTableBlob::checkRowReadSize(kCommitDatabaseComponent, rowId, size);
    Blob bytes(size);
    _commitDatabasing->blobRead(rowId, bytes.data(), size);
    return bytes;
}

void CommitDatabase::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) {
    _commitDatabasing->readBlob(blobId, buffer, size, offset);
}

// The id is worked out from the layout and the bytes before the store is called, so the caller
// gets an id that depends on the content and not on where the blob is stored.
BlobId CommitDatabase::createBlob(const BlobLayout& layout, const Blob& blob) {
    const BlobId blobId(layout, blob);
    _commitDatabasing->createBlob(blobId, layout, blob);
    return blobId;
}

std::shared_ptr<BlobStream> CommitDatabase::blobStreamCreate(const BlobLayout& layout, uint64_t size) {
    return BlobStream::make(_commitDatabasing->blobStreamCreate(layout, size), layout, size);
}

// The store gets the bytes at the stream's present offset, and only then does the stream take them
// itself. In the other order the offset would be asked for after the stream had taken the very
// bytes being placed.
void CommitDatabase::blobStreamAppend(const std::shared_ptr<BlobStream>& stream, const uint8_t* data, uint64_t size) {
    try {
        _commitDatabasing->blobStreamWrite(stream->streamId(), data, size, stream->offset());
        stream->write(data, size);
    } catch (...) {
        // The stream cannot go on: close it where it can be, drop what the
        // store collected, and report the append's own failure.
        try {
            stream->close();
        } catch (...) {
        }
        try {
            _commitDatabasing->blobStreamDelete(stream->streamId());
        } catch (...) {
        }
        // The inner handlers have ended by now, so this rethrows the append's own exception and
        // not one raised while closing the stream or deleting what was collected.
        throw;
    }
}

// The stream is closed before its id is asked for, and the store then files what it collected
// under that id. A failure at any of these steps, the store's included, drops the collected bytes;
// an error of that clean-up is swallowed so that the caller sees the first one.
BlobId CommitDatabase::blobStreamClose(const std::shared_ptr<BlobStream>& stream) {
    try {
        stream->close();
        const BlobId blobId = stream->blobId();
        _commitDatabasing->blobStreamClose(stream->streamId(), blobId);
        return blobId;
    } catch (...) {
        try {
            _commitDatabasing->blobStreamDelete(stream->streamId());
        } catch (...) {
        }
        throw;
    }
}

std::set<CommitId> CommitDatabase::commitIds() { return _commitDatabasing->commitIds(); }

std::set<CommitId> CommitDatabase::headCommitIds() { return _commitDatabasing->headCommitIds(); }

std::set<CommitId> CommitDatabase::childrenCommitIds(const CommitId& commitId) {
    return _commitDatabasing->childrenCommitIds(commitId);
}

std::set<CommitId> CommitDatabase::nephewCommitIds(const CommitId& commitId) {
    return _commitDatabasing->nephewCommitIds(commitId);
}

std::optional<CommitId> CommitDatabase::firstCommitId() { return _commitDatabasing->firstCommitId(); }

std::optional<CommitId> CommitDatabase::lastCommitId() { return _commitDatabasing->lastCommitId(); }

bool CommitDatabase::commitExists(const CommitId& commitId) { return _commitDatabasing->commitExists(commitId); }

// Tells whether what the caches hold about a commit may still be used. Only a pending commit, one
// written inside a transaction, is asked of the store, as a rollback can take it away. True for an
// id without a node means only that nothing here speaks against it. On false the commit has been
// forgotten, so an iterator or reference to its cache entries must not be used after the call.
bool CommitDatabase::confirm(const CommitId& commitId) {
    if (_pendingCount == 0)
        return true;
    const auto node = _graph.find(commitId);
    if (node == _graph.end() || !node->second.pending)
        return true;
    if (!_commitDatabasing->commitExists(commitId)) {
        forgetCommit(commitId);
        return false;
    }
    // While the transaction is open the row can still be rolled back, so the mark stays and the
    // next call asks the store again. Once none is open, the row found above is there to stay and
    // later calls need no question.
    if (!_commitDatabasing->inTransaction()) {
        node->second.pending = false;
        --_pendingCount;
    }
    return true;
}

// Removes a commit from each place that could still answer for it. The pending count is lowered
// before the node goes, since the node holds the mark; a count left too high would only cost
// look-ups, but one too low would make confirm() skip commits it has to ask about.
void CommitDatabase::forgetCommit(const CommitId& commitId) {
    ++_graphChanges;
    _headerCache.erase(commitId);
    _commitCache.erase(commitId);
    if (const auto node = _graph.find(commitId); node != _graph.end()) {
        _pendingCount -= node->second.pending ? 1 : 0;
        _graph.erase(node);
    }
    // All kept steps go, not just those filed under this id: the entries are keyed by the state's
    // commit alone, which does not tell whether the steps of another state pass through the
    // forgotten one.
    _stateSteps.clear();
    std::erase_if(_mergeBases, [&](const KnownBase& known) {
        return known.a == commitId || known.b == commitId || known.base == commitId;
    });
    if (_lastWritten && _lastWritten->header()->commitId() == commitId)
        _lastWritten.reset();
}

// A find also moves the entry to the front, so the list runs from the latest used to the longest
// unused. With entries A, B, C, D and C asked for, i is 2 and the rotation gives C, A, B, D. The
// steps are copied out before it, because index i holds B afterwards.
std::shared_ptr<const CommitStateSteps> CommitDatabase::stateSteps(const CommitId& commitId) {
    for (std::size_t i = 0; i < _stateSteps.size(); ++i) {
        if (_stateSteps[i].first != commitId)
            continue;
        auto steps = _stateSteps[i].second;
        std::rotate(_stateSteps.begin(), _stateSteps.begin() + static_cast<std::ptrdiff_t>(i),
                    _stateSteps.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return steps;
    }
    return nullptr;
}

// The look-up is made for its side effect too: an entry that exists is at the front when it
// returns, which is why front() is the one to replace. A new entry goes in at the front, and a
// ninth pushes out the last, the one unused for longest.
void CommitDatabase::keepStateSteps(const CommitId& commitId, std::shared_ptr<const CommitStateSteps> steps) {
    if (stateSteps(commitId))
        _stateSteps.front().second = std::move(steps);
    else
        _stateSteps.emplace(_stateSteps.begin(), commitId, std::move(steps));
    if (_stateSteps.size() > kStateStepsKept)
        _stateSteps.pop_back();
}

CommitDatabase::Node& CommitDatabase::remember(const CommitId& commitId, const CommitHeader& header, bool verified) {
    return remember(commitId, Links{header.parentCommitId(), header.targetCommitId(), header.commitType()}, verified);
}

// Files a commit's links, letting a node move from unverified to verified but not back. Links
// known from a header alone are replaced once the commit was loaded and hashed; an offer that adds
// nothing returns the node as it is and leaves _graphChanges alone, so the children's index stays
// valid.
CommitDatabase::Node& CommitDatabase::remember(const CommitId& commitId, const Links& links, bool verified) {
    const auto [node, inserted] = _graph.emplace(commitId, Node{links, verified, false, false, 0, 0, 0, {}});
    // The replaced node starts with a generation of zero and an unchecked merge, as both were
    // worked out from links that had not been verified. The pending mark is carried over, because
    // _pendingCount has already counted it.
    if (!inserted && verified && !node->second.verified)
        node->second = Node{links, true, false, node->second.pending, 0, 0, 0, {}};
    else if (!inserted)
        return node->second;
    ++_graphChanges;
    return node->second;
}

// One Decoding is shared by the programs kept as bytes for as long as the codec and the
// definitions are the same objects. After a change a new one is made, and programs that share the
// former one still decode with what they were written under.
const std::shared_ptr<const Commit::Decoding>& CommitDatabase::decoding() {
    if (!_decoding || _decoding->codec != _codec || _decoding->definitions != _definitions)
        _decoding = std::make_shared<const Commit::Decoding>(Commit::Decoding{_codec, _definitions});
    return _decoding;
}

void CommitDatabase::keepWritten(std::shared_ptr<CommitHeader>&& header, const Commit& commit, const Blob& data,
                                 bool pending) {
    // Copied before the header is moved into the kept commit below. A commit without a program is
    // kept as its header alone.
    const CommitId commitId = header->commitId();
    auto program = commit.program();
    auto kept = program ? _written.makeStored(std::move(header), std::move(program), data, decoding())
                        : Commit::make(std::move(header), nullptr);
    Node& node = remember(commitId, *kept->header(), true);
    // Found here while a state holds it; the last one also until the next
    // is written, for the state of it made next.
    node.held = kept;
    _lastWritten = std::move(kept);
    // The count rises only when the mark does: a commit stored twice in one transaction has one
    // node and must be counted once, or _pendingCount would not return to zero.
    if (pending && !node.pending) {
        node.pending = true;
        ++_pendingCount;
    }
}

// Tries the cached header, then a commit that something still holds, then the store. A header read
// from the store gives an unverified node, since the content was not hashed against the id. The
// neededBy id serves the error alone: when valid, it names the commit whose link led to the
// missing one.
std::shared_ptr<CommitHeader> CommitDatabase::cachedHeader(const CommitId& commitId, const CommitId& neededBy) {
    const auto found = _headerCache.find(commitId);
    if (found != _headerCache.end() && confirm(commitId))
        return found->second;
    // A commit written here, or loaded by a pass, that a state still holds.
    if (const auto node = _graph.find(commitId); node != _graph.end() && node->second.verified)
        if (auto alive = node->second.held.lock(); alive && confirm(commitId))
            return alive->header();
    auto header = _commitDatabasing->commitHeader(commitId);
    if (!header)
        throw neededBy.isValid() ? CommitErrors::missingCommit(kCommitDatabaseComponent, commitId, neededBy)
                                 : CommitErrors::missingHeader(kCommitDatabaseComponent, commitId);
    remember(commitId, *header, false);
    return _headerCache.emplace(commitId, std::move(header)).first->second;
}

std::shared_ptr<CommitHeader> CommitDatabase::commitHeader(const CommitId& commitId) {
    return cachedHeader(commitId, CommitId::Invalid());
}

// A pass inside another joins it and shares what it has loaded. The guard resets the pass on an
// exception as well, so no later load takes itself for part of one. When the body succeeds,
// passEnded(true) runs first and the guard's passEnded(false) after it; when it throws, only the
// latter runs.
void CommitDatabase::readPass(const std::function<void()>& body) {
    if (_pass.depth > 0) {
        body();
        return;
    }
    _pass = Pass{};
    _pass.depth = 1;
    struct End {
        CommitDatabase& database;
        ~End() {
            database._access->passEnded(false);
            database._pass = Pass{};
        }
    } end{*this};
    body();
    _access->passEnded(true);
}

std::shared_ptr<CommitData> CommitDatabase::passRecord(const CommitId& commitId) {
    // Cleared for each record, so that cached() cannot give a commit read on its own the place of
    // the one taken before it.
    _pass.place = 0;
    if (_pass.depth == 0)
        return nullptr;
    if (_pass.ahead)
        if (auto record = _pass.ahead->take(commitId, _pass.place))
            return record;
    // A state next to kept steps needs one commit: it is read alone.
    if (++_pass.misses == 1)
        return nullptr;
    if (!_pass.ahead)
        _pass.ahead = std::make_shared<CommitReadAhead>();
    // Reached from the second miss on. If a pass asks for A, B and C, A is the first miss and is
    // read alone; B is the second and fills the read-ahead, from which it is then taken; C comes
    // out of the same read-ahead without a miss if the read got that far.
    _access->readAhead(kCommitDatabaseComponent, commitId, *_pass.ahead, _pass.misses);
    return _pass.ahead->take(commitId, _pass.place);
}

std::shared_ptr<Commit> CommitDatabase::loadCommit(const CommitId& commitId, const CommitId& neededBy) {
    // Once for a pass: its loads ask for no digest each.
    if (!_pass.refreshed)
        refreshDefinitions();
    // Outside a pass this stays false, so each single load compares the digest again; inside one,
    // the first load settles it for the rest.
    _pass.refreshed = _pass.depth > 0;
    auto data = passRecord(commitId);
    if (!data)
        data = _commitDatabasing->commitData(commitId);
    if (!data)
        throw neededBy.isValid() ? CommitErrors::missingCommit(kCommitDatabaseComponent, commitId, neededBy)
                                 : CommitErrors::missingData(kCommitDatabaseComponent, commitId);
    // Hashed and decoded: a large commit weighs in a long walk by its size.
    WaitCheck::count(kCommitDatabaseComponent, "load", data->data().size() / CommitReadAhead::kBytesPerStep);
    // The id is a hash of the content, so hashing again shows that the record read is the one
    // asked for. It comes before the type check and the decoding, so damaged data is reported as
    // corrupted and not as a strange type or opcode.
    const CommitId recomputed = Commit::commitId(data, _codec);
    if (recomputed != commitId)
        throw CommitErrors::corruptedData(kCommitDatabaseComponent, commitId, recomputed);
    // What the store refuses, a file written otherwise may hold: each
    // reader would take such a commit for another kind, or for none.
    CommitDataCheck::checkType(kCommitDatabaseComponent, *data->header());
    std::shared_ptr<ValueProgram> program;
    if (data->header()->commitType() == CommitType::Mutations)
        program = ValueProgram::fromOpcodes(ValueOpcodeDecoder::decode(data->data(), _codec, _definitions));
    auto header = data->header();
    // A pass loads a long history for the states it builds, which replay a
    // few of its programs: each is checked here and kept as its bytes.
    if (_pass.depth > 0 && program) {
        return _pass.kept.makeStored(std::move(header), std::move(program), data->data(), decoding());
    }
    return Commit::make(std::move(header), std::move(program));
}

// Looks in the order of the commit cache, the commits of the present pass, a commit that a state
// still holds, and last the store. With loadedNode given, the third look is left out and the
// pointer is set only if the commit was loaded; it stays null when a cache answered.
std::shared_ptr<Commit> CommitDatabase::cached(const CommitId& commitId, const CommitId& neededBy,
                                               Node** loadedNode) {
    if (loadedNode != nullptr)
        *loadedNode = nullptr;
    if (!_commitCache.empty()) {
        const auto found = _commitCache.find(commitId);
        if (found != _commitCache.end() && confirm(commitId))
            return found->second;
    }
    if (!_pass.commits.empty())
        if (const auto taken = _pass.commits.find(commitId); taken != _pass.commits.end())
            return taken->second;
    // links() asks only once its node is missing or not verified, which no
    // node holding a commit is.
    if (loadedNode == nullptr)
        if (const auto node = _graph.find(commitId); node != _graph.end() && node->second.verified)
            if (auto alive = node->second.held.lock(); alive && confirm(commitId))
                return alive;
    auto loaded = loadCommit(commitId, neededBy);
    Node& node = remember(commitId, *loaded->header(), true);
    if (loadedNode != nullptr)
        *loadedNode = &node;
    // The place is taken and set to zero in one step, so it is used for one commit only. It is
    // above zero only when the record came out of the read-ahead.
    if (const int64_t place = std::exchange(_pass.place, 0); place > 0)
        _access->setPlace(node, place);
    if (_pass.depth == 0) {
        _headerCache.emplace(commitId, loaded->header());
        return _commitCache.emplace(commitId, std::move(loaded)).first->second;
    }
    // A pass reads a long history: the states built keep what they need,
    // and the facade finds it there while they do. The nodes of commits no
    // longer held let go of them once as many more were loaded, and no
    // sooner than half the graph's count: a sweep visits every node.
    if (++_held >= 2 * _heldSwept + std::max<std::size_t>(1024, _graph.size() / 2)) {
        // With 10000 nodes and none counted as held, the sweep comes at the 5000th load. If it
        // finds 3000 still held, the next one waits, at the same graph size, until _held reaches 2
        // * 3000 + 5000 = 11000. Small graphs use 1024 in place of half their size.
        _heldSwept = 0;
        for (auto& [id, entry] : _graph) {
            if (entry.held.expired())
                entry.held.reset();
            else
                ++_heldSwept;
        }
        // The one added is the commit just loaded, which its node gets only after the sweep and
        // which the loop therefore did not count.
        _held = _heldSwept + 1;
    }
    node.held = loaded;
    return _pass.commits.emplace(commitId, std::move(loaded)).first->second;
}

std::shared_ptr<Commit> CommitDatabase::commit(const CommitId& commitId) {
    auto commit = cached(commitId, CommitId::Invalid());
    // Handed out of a pass once, to the state that asked.
    _pass.commits.erase(commitId);
    return commit;
}

// A cached commit always has a verified node and a cached header a node, so
// a miss here is a miss of the other caches too.
const CommitDatabase::Links& CommitDatabase::links(const CommitId& commitId, const CommitId& neededBy) {
    const auto found = _graph.find(commitId);
    if (found != _graph.end() && found->second.verified && confirm(commitId))
        return found->second.links;
    // Stays null when a cache had the commit after all; its node is then looked up in the graph.
    Node* loaded = nullptr;
    cached(commitId, neededBy, &loaded);
    return loaded != nullptr ? loaded->links : _graph.find(commitId)->second.links;
}

// Unlike links(), this is content with an unverified node, so the answer may rest on the header
// alone and the commit's data is neither read nor hashed.
const CommitDatabase::Links& CommitDatabase::headerLinks(const CommitId& commitId, const CommitId& neededBy) {
    const auto found = _graph.find(commitId);
    if (found != _graph.end() && confirm(commitId))
        return found->second.links;
    cachedHeader(commitId, neededBy);
    return _graph.find(commitId)->second.links;
}

// The access object's reading() takes a callback without a result, so the answer is carried out
// through the optional. It must have run the body by the time it returns, because the optional is
// read without a check.
template <class F>
auto CommitDatabase::reading(F&& body) -> decltype(body()) {
    std::optional<decltype(body())> result;
    _access->reading([&] { result.emplace(body()); });
    return std::move(*result);
}

// A commit reaches itself, and that is answered before anything is read, so neither id is looked
// up when the two are equal. The invalid id, which stands below a root, is reached by no other
// commit.
bool CommitDatabase::reaches(const std::string& component, const CommitId& commitId, const CommitId& descendantId) {
    if (commitId == descendantId)
        return true;
    if (!descendantId.isValid())
        return false;
    return reading([&] {
        _access->checkPlaces();
        _access->ask(component);
        return CommitAncestry::reaches(*_access, component, commitId, descendantId);
    });
}

bool CommitDatabase::isAncestor(const CommitId& commitId, const CommitId& descendantId) {
    return reaches(kCommitDatabaseComponent, commitId, descendantId);
}

// The outer optional tells whether there is an answer, the inner one which commit it is, if any.
// An invalid id gets no answer at once. Both headers are looked up even for a remembered pair, so
// that an unknown id fails in the same way each time.
std::optional<std::optional<CommitId>> CommitDatabase::mergeBase(const CommitId& a, const CommitId& b) {
    if (!a.isValid() || !b.isValid())
        return std::nullopt;
    return reading([&] {
        // An id that is not stored fails as the header's look-up fails.
        commitHeader(a);
        commitHeader(b);
        _access->checkPlaces();
        // The order of the two ids does not matter: a base remembered for (a, b) also answers (b,
        // a). A hit moves to the front, so the 65th pair pushes out the one unused for longest.
        for (std::size_t i = 0; i < _mergeBases.size(); ++i) {
            const KnownBase& known = _mergeBases[i];
            if ((known.a != a || known.b != b) && (known.a != b || known.b != a))
                continue;
            std::rotate(_mergeBases.begin(), _mergeBases.begin() + static_cast<std::ptrdiff_t>(i),
                        _mergeBases.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return std::optional<std::optional<CommitId>>(_mergeBases.front().base);
        }
        _access->ask(kCommitMergeBaseComponent);
        auto told = CommitAncestry::mergeBase(*_access, kCommitMergeBaseComponent, a, b);
        // Only a given answer is remembered, including the answer that there is no base; when the
        // walk gave none, the next call asks again.
        if (told) {
            _mergeBases.insert(_mergeBases.begin(), KnownBase{a, b, *told});
            if (_mergeBases.size() > kMergeBasesKept)
                _mergeBases.pop_back();
        }
        return told;
    });
}

// With an invalid id the method returns before the walk, and reachesOther is then left as the
// caller set it.
std::optional<std::vector<CommitId>> CommitDatabase::reachedOnlyFrom(const CommitId& commitId,
                                                                      const CommitId& otherId,
                                                                      bool* reachesOther) {
    if (!commitId.isValid() || !otherId.isValid())
        return std::nullopt;
    return reading([&] {
        _access->ask(kCommitDatabaseComponent);
        return CommitAncestry::reachedOnlyFrom(*_access, kCommitDatabaseComponent, commitId, otherId, reachesOther);
    });
}

// A commit's generation is one more than the highest below it, and zero stands for not yet known.
// A root R gets 1, A on R gets 2, B on R gets 2, C on B gets 3, and a Merge of A and C gets max(2,
// 3) + 1 = 4. A descendant's number is thus higher than that of each commit below it, which
// reachesByGenerations() relies on.
uint64_t CommitDatabase::generation(const std::string& component, const CommitId& commitId,
                                    const CommitId& neededBy) {
    // After its parent's and its target's, on an explicit stack: a history
    // is as deep as it is long.
    std::vector<std::pair<CommitId, CommitId>> stack{{commitId, neededBy}};
    while (!stack.empty()) {
        const auto [current, by] = stack.back();
        if (!current.isValid() || _access->linked(current, by, component).generation != 0) {
            stack.pop_back();
            continue;
        }
        WaitCheck::count(component, "walk");
        uint64_t below = 0;
        bool ready = true;
        // A copy, because linked() is called for the commits below while these links are still
        // being walked, and it can add to or change the graph.
        const Links linked = _graph.find(current)->second.links;
        forEachParent(linked, [&](const CommitId& next, Step) {
            if (!next.isValid())
                return;
            const uint64_t known = _access->linked(next, current, component).generation;
            // A commit below without a number goes on top of the stack while the current one stays
            // under it. The current one is looked at again once those are done, and finds its
            // numbers ready.
            if (known == 0) {
                ready = false;
                stack.emplace_back(next, current);
            }
            below = std::max(below, known);
        });
        if (!ready)
            continue;
        _graph.find(current)->second.generation = below + 1;
        stack.pop_back();
    }
    return commitId.isValid() ? _graph.find(commitId)->second.generation : 0;
}

// The descendant comes first here, the reverse of reaches(). Both generations are worked out
// before the ids are compared. As numbers rise with each step up, a commit whose number is equal
// or higher cannot lie below the descendant: two different commits that both have 5 give false
// without a walk.
bool CommitDatabase::reachesByGenerations(const std::string& component, const CommitId& descendantId,
                                          const CommitId& commitId) {
    const uint64_t floor = generation(kCommitDatabaseComponent, commitId, CommitId::Invalid());
    const uint64_t ceiling = generation(kCommitDatabaseComponent, descendantId, CommitId::Invalid());
    if (descendantId == commitId)
        return true;
    if (floor >= ceiling)
        return false;
    // Down from the descendant above the commit's generation, and, once that
    // is long, also up from the commit below the descendant's through the
    // children of the commits loaded, a step of each in turn: either walk
    // alone answers when it ends.
    CommitIdSet down;
    CommitIdSet up;
    std::vector<CommitId> downward{descendantId};
    std::vector<CommitId> upward{commitId};
    std::size_t steps = 0;
    while (!downward.empty()) {
        const CommitId current = downward.back();
        downward.pop_back();
        if (current == commitId)
            return true;
        // A commit at or under the floor is not followed further down, as everything below it has
        // a still lower number and cannot be the one sought. The set keeps a commit that is
        // reached by several paths from being walked twice.
        if (current.isValid() && down.insert(current) &&
            generation(kCommitDatabaseComponent, current, CommitId::Invalid()) > floor) {
            WaitCheck::count(component, "walk");
            forEachParent(links(current), [&](const CommitId& next, Step) { downward.push_back(next); });
        }
        if (++steps < kDownBeforeUp)
            continue;
        const auto& children = childrenIndex();
        // Takes one useful step up for each step down: commits seen before or at the ceiling are
        // passed over, and the loop ends after the first one whose children were added.
        while (!upward.empty()) {
            const CommitId above = upward.back();
            upward.pop_back();
            if (!up.insert(above) || generation(kCommitDatabaseComponent, above, CommitId::Invalid()) >= ceiling)
                continue;
            WaitCheck::count(component, "walk");
            if (const auto found = children.find(above); found != children.end())
                for (const CommitId& child : found->second) {
                    if (child == descendantId)
                        return true;
                    upward.push_back(child);
                }
            break;
        }
        // Nothing is left to climb, so no path of loaded commits leads from the commit up to the
        // descendant. This holds only if each commit between the two has been loaded, as the index
        // knows no others.
        if (upward.empty() && up.size() > 0)
            return false;
    }
    return false;
}

// Built whole from the graph and kept until _graphChanges moves. Only verified nodes count, as the
// links of the others come from a header that was not hashed. The two marks are set at the end, so
// a build broken off by an exception is started again by the next call.
const std::unordered_map<CommitId, std::vector<CommitId>>& CommitDatabase::childrenIndex() {
    if (_childrenAt == _graphChanges && _childrenBuilt)
        return _children;
    _children.clear();
    for (const auto& [commitId, node] : _graph) {
        WaitCheck::count(kCommitDatabaseComponent, "walk");
        if (node.verified)
            forEachParent(node.links, [&](const CommitId& next, Step) {
                if (next.isValid())
                    _children[next].push_back(commitId);
            });
    }
    _childrenAt = _graphChanges;
    _childrenBuilt = true;
    return _children;
}

// links() is called for its effect: it loads the commit if need be, so that a verified node is
// there to be found.
CommitDatabase::Node& CommitDatabase::nodeOf(const CommitId& commitId) {
    links(commitId);
    return _graph.find(commitId)->second;
}

void CommitDatabase::checkMerge(const std::string& component, const CommitId& mergeId) {
    Node& merge = nodeOf(mergeId);
    if (merge.links.commitType != CommitType::Merge || merge.mergeChecked)
        return;
    // The ids are copied because the walks below can load commits and change the graph. For the
    // same reason the node is looked up again before it is marked as checked. A refusal is not
    // remembered, so a bad Merge throws each time it is checked.
    const CommitId parentId = merge.links.parentCommitId;
    const CommitId targetId = merge.links.targetCommitId;
    // By the generations, which rest on the links alone: the rows' order,
    // which the walk of the questions is cut off by, a file written
    // otherwise may break. A state has loaded every commit below the Merge.
    if (parentId == targetId || reachesByGenerations(component, parentId, targetId) ||
        reachesByGenerations(component, targetId, parentId))
        throw CommitErrors::notMergeable(component, parentId, targetId);
    nodeOf(mergeId).mergeChecked = true;
}

// Both questions are asked within one reading. A commit counts as its own ancestor, so merging a
// commit with itself is refused by the first of them.
bool CommitDatabase::isMergeable(const CommitId& parentCommitId, const CommitId& mergedCommitId) {
    return reading([&] {
        if (isAncestor(parentCommitId, mergedCommitId))
            return false;
        return !isAncestor(mergedCommitId, parentCommitId);
    });
}

void CommitDatabase::checkCommitExists(const CommitId& commitId) {
    if (!_commitDatabasing->commitExists(commitId))
        throw CommitErrors::missingCommit(kCommitDatabaseComponent, commitId);
}

void CommitDatabase::storeCommit(const std::shared_ptr<Commit>& commit, Blob&& data) {
    storeCommit(commit, std::move(data), false);
}

// The id is copied before the header is moved on, and once the data is moved too, it is read back
// through commitData. Whether the places were untouched has to be asked before the insert, which
// is itself a change to the store.
void CommitDatabase::storeCommit(const std::shared_ptr<Commit>& commit, Blob&& data, bool built, bool answered) {
    auto header = commit->header();
    const CommitId commitId = header->commitId();
    auto commitData = CommitData::make(std::move(header), std::move(data));
    // A local store's heads follow what it stores.
    const bool untouched = _access->placesUntouched();
    const bool inserted = _access->createCommitData(commitData, built, answered);
    if (untouched)
        _access->followPlaces();
    const bool pending = _commitDatabasing->inTransaction();
    if (inserted) {
        keepWritten(std::shared_ptr<CommitHeader>(commit->header()), *commit, commitData->data(), pending);
        return;
    }
    // Stored before, perhaps under another label and time: that header stays.
    auto stored = _commitDatabasing->commitHeader(commitId);
    if (!stored)
        return;
    // The same id means the same content, so the program of the commit offered can be kept under
    // the header that was stored first.
    keepWritten(std::move(stored), *commit, commitData->data(), pending);
}

// Both commits must be stored before the new one is built. The data is empty because a Disable
// carries no opcodes, only its links.
CommitId CommitDatabase::disableCommit(const std::string& label, const CommitId& parentCommitId,
                                       const CommitId& targetCommitId) {
    checkCommitExists(parentCommitId);
    checkCommitExists(targetCommitId);
    const auto built = Commit::makeDisable(parentCommitId, label, targetCommitId, _codec);
    storeCommit(built, Blob(), true);
    return built->header()->commitId();
}

CommitId CommitDatabase::enableCommit(const std::string& label, const CommitId& parentCommitId,
                                      const CommitId& targetCommitId) {
    checkCommitExists(parentCommitId);
    checkCommitExists(targetCommitId);
    const auto built = Commit::makeEnable(parentCommitId, label, targetCommitId, _codec);
    storeCommit(built, Blob(), true);
    return built->header()->commitId();
}

// Neither commit may be an ancestor of the other, or there would be nothing to join. The existence
// checks come first, so a missing id is reported as missing and not as unmergeable.
CommitId CommitDatabase::mergeCommit(const std::string& label, const CommitId& parentCommitId,
                                     const CommitId& mergedCommitId) {
    checkCommitExists(parentCommitId);
    checkCommitExists(mergedCommitId);
    if (!isMergeable(parentCommitId, mergedCommitId))
        throw CommitErrors::notMergeable(kCommitDatabaseComponent, parentCommitId, mergedCommitId);
    // The answers stand for the file they were read on: when it moved since,
    // the store asks again.
    const bool answered = _access->answersHold();
    const auto built = Commit::makeMerge(parentCommitId, label, mergedCommitId, _codec);
    storeCommit(built, Blob(), true, answered);
    return built->header()->commitId();
}

// A state on the invalid id makes a root, so there is no parent to look for. The definitions are
// compared by object and not by digest, so the state must have been made with the very object this
// database uses now.
CommitId CommitDatabase::commitMutations(const std::string& label,
                                         const std::shared_ptr<CommitMutableState>& mutableState) {
    if (!mutableState)
        throw ContainerErrors::unexpectedNullValue(kCommitDatabaseComponent, "commitMutations");
    const auto& state = mutableState->commitState();
    const CommitId parentCommitId = state->commitId();
    if (parentCommitId.isValid())
        checkCommitExists(parentCommitId);
    if (state->definitions().get() != _definitions.get())
        throw CommitErrors::definitionsMismatch(kCommitDatabaseComponent);
    // One question for all the blobs (one round trip to a server); the
    // smallest missing id is named, as a check in id order would find it.
    const std::set<BlobId> blobIds = BlobId::collectFromCommitMutableState(mutableState);
    if (!blobIds.empty())
        if (const std::set<BlobId> unknown = _commitDatabasing->unknownBlobIds(blobIds); !unknown.empty())
            throw CommitErrors::missingBlob(kCommitDatabaseComponent, *unknown.begin());
    // The state goes on growing after the commit: the commit keeps the
    // opcodes it was made of, as the stored data does.
    Blob data;
    // Fills data with the encoded opcodes as it builds the commit; the same buffer is then moved
    // into the store, so the opcodes are not encoded a second time.
    const auto built =
        Commit::makeMutations(parentCommitId, label, mutableState->mutations()->snapshot(), _codec, data);
    storeCommit(built, std::move(data), true);
    return built->header()->commitId();
}

// Only a head may go, since any other commit has some that link to it. The caches forget it after
// the store has deleted it: if the store throws, the commit is still there and what is known of it
// still holds.
void CommitDatabase::deleteCommit(const CommitId& commitId) {
    if (_commitDatabasing->headCommitIds().count(commitId) == 0)
        throw CommitErrors::notAHead(kCommitDatabaseComponent, commitId);
    const bool untouched = _access->placesUntouched();
    _commitDatabasing->deleteCommit(commitId);
    forgetCommit(commitId);
    if (untouched)
        _access->followPlaces();
}

// The store is emptied first, so a failure there leaves the caches in step with it. The graph and
// the pending count are cleared together, as the count is about the graph's nodes. _graphChanges
// goes up and is not set back to zero, which keeps the former children's index from passing as
// current.
void CommitDatabase::resetCommits() {
    _commitDatabasing->resetCommits();
    _headerCache.clear();
    _commitCache.clear();
    _graph.clear();
    _access->forgetPlaces();
    _held = 0;
    _heldSwept = 0;
    ++_graphChanges;
    _pendingCount = 0;
    _stateSteps.clear();
    _mergeBases.clear();
    _lastWritten.reset();
}

} // namespace Korvid
