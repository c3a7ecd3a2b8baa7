// The local commit database: one SQLite file or in-memory database with kr_metadata, kr_blob, kr_commit.
#include "Korvid_CommitDatabaseSQLite.h"

#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_Codec.h"
#include "Korvid_CommitDataCheck.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableCommitErrors.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_ValueOpcodeDecoder.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace Korvid {

namespace {

// Passed, with the operation's name, to the errors raised here, so a caller sees which component
// refused and during which call.
const std::string kCommitDatabaseSQLiteComponent = "Korvid.CommitDatabaseSQLite";
const std::filesystem::path kInMemoryPathInCommitDatabaseSQLite = "InMemory";

// Anything at the path, a folder included; an unreadable status counts as
// something.
bool somethingAt(const std::filesystem::path& path) {
    // The overload with an error code does not throw: the outcome is read from the file type. A
    // missing path gives not_found, while a path that exists but whose attributes cannot be read
    // gives unknown, which passes both tests below and so counts as something.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return status.type() != std::filesystem::file_type::not_found &&
           status.type() != std::filesystem::file_type::none;
}

// Writes run in a transaction of their own when none is open; after SQLite
// rolled back the caller's transaction they would commit at once, outside
// the transaction the caller believes open, so they are refused until the
// caller rolls back or begins anew. A failed write whose transaction could
// not be ended leaves them refused too.
void refuseAfterRollback(const SQLite& sqlite, const std::string& operation) {
    // Asked before the rollback state, so when both conditions hold the caller gets the error
    // about writing.
    sqlite.requireWritable(operation.c_str());
    if (sqlite.rolledBack())
        throw SQLiteErrors::mutateAfterRollback(kCommitDatabaseSQLiteComponent, operation);
}

} // namespace

// Public because std::make_shared has to call it, yet closed to outsiders, who cannot name
// Private. It runs no SQL: the factories hand over a connection that is already open and a codec
// that matches the file.
CommitDatabaseSQLite::CommitDatabaseSQLite(Private, std::shared_ptr<SQLite> sqlite,
                                           std::shared_ptr<StreamCodecInstancing> codec)
    : _sqlite(std::move(sqlite)), _codec(std::move(codec)) {}

// Gives up this object's share of the connection without calling close(). Whoever copied the
// pointer from sqlite() keeps the connection alive.
CommitDatabaseSQLite::~CommitDatabaseSQLite() = default;

// The common end of createInMemory and create. The connection must already be created and hold
// none of the three tables.
std::shared_ptr<CommitDatabaseSQLite> CommitDatabaseSQLite::initialize(std::shared_ptr<SQLite> sqlite,
                                                                       const std::string& documentation) {
    auto codec = StreamBinaryCodec::instance();
    auto definitions = Definitions::make();
    // The connection is moved into the object here, so the steps below reach it through
    // database->_sqlite; the parameter is empty from this line on.
    auto database = std::make_shared<CommitDatabaseSQLite>(Private(), std::move(sqlite), codec);
    // One transaction around all four steps: another connection sees either none of the tables or
    // the complete database, not tables without their metadata.
    database->_sqlite->transaction(TransactionMode::Exclusive, [&] {
        SQLiteTableMetadata::createTable(database->_sqlite);
        SQLiteTableBlob::createTable(database->_sqlite);
        SQLiteTableCommit::createTable(database->_sqlite);
        // Comes last because it writes into the metadata table made above. The codec recorded is
        // the one the object was built with, so a later open picks the same one.
        SQLiteHelper::writeMetadata(database->_sqlite, definitions, documentation, codec);
    });
    return database;
}

std::shared_ptr<CommitDatabaseSQLite> CommitDatabaseSQLite::createInMemory() {
    auto sqlite = SQLite::make(kInMemoryPathInCommitDatabaseSQLite);
    sqlite->create(true);
    return initialize(std::move(sqlite), "In Memory");
}

std::shared_ptr<CommitDatabaseSQLite> CommitDatabaseSQLite::create(const std::filesystem::path& path,
                                                                   const std::string& documentation) {
    SQLiteHelper::checkFileName(path, kCommitDatabaseSQLiteComponent, "create");
    // Tested before a connection is made, so a file that is already there is neither opened nor
    // changed.
    if (somethingAt(path))
        throw DatabaseErrors::fileExists(kCommitDatabaseSQLiteComponent, "create", path);
    auto sqlite = SQLite::make(path);
    sqlite->create(false);
    return initialize(std::move(sqlite), documentation);
}

std::shared_ptr<CommitDatabaseSQLite> CommitDatabaseSQLite::open(const std::filesystem::path& path, bool readOnly) {
    return open(path, readOnly, SQLite::standardBusyTimeout());
}

std::shared_ptr<CommitDatabaseSQLite> CommitDatabaseSQLite::open(const std::filesystem::path& path, bool readOnly,
                                                                 int32_t busyTimeout) {
    SQLiteHelper::checkFileName(path, kCommitDatabaseSQLiteComponent, "open");
    // A missing path ends here with noSuchFile, before any connection is opened on it.
    if (!somethingAt(path))
        throw DatabaseErrors::noSuchFile(kCommitDatabaseSQLiteComponent, "open", path);
    auto sqlite = SQLiteHelper::open(path, readOnly, busyTimeout);
    // The tables are looked for before the version, so an SQLite file with another schema is
    // reported as not compatible and not as a version mismatch.
    if (!SQLiteTableCommit::hasTables(sqlite))
        throw SQLiteTableCommitErrors::schemaNotCompatible(kCommitDatabaseSQLiteComponent, "open", path);
    SQLiteHelper::checkVersion(sqlite, kCommitDatabaseSQLiteComponent, "open");
    // A new database gets the binary codec, but an existing one must be read with the codec its
    // own metadata names. It is fetched before the connection is moved into the object on the next
    // line.
    auto codec = SQLiteHelper::codec(sqlite);
    return std::make_shared<CommitDatabaseSQLite>(Private(), std::move(sqlite), std::move(codec));
}

// A damaged file is an answer too, never a failure.
bool CommitDatabaseSQLite::isCompatible(const std::filesystem::path& path) {
    // The cheap tests run first: a missing path or a file that is not SQLite is answered without
    // opening a connection.
    if (!somethingAt(path) || !SQLite::isSQLite3(path))
        return false;
    try {
        // The connection is opened read-only and lives just for this expression, so asking leaves
        // nothing open.
        return SQLiteTableCommit::hasTables(SQLiteHelper::open(path, true));
    } catch (const Error&) {
        // Just Error and the types derived from it count as an answer; an exception of another
        // kind still reaches the caller.
        return false;
    }
}

void CommitDatabaseSQLite::close() {
    // The map is resumed while the connection is still open. A failure to do so is swallowed
    // there, so it cannot keep the connection from closing.
    readWithMap();
    _sqlite->close();
}

bool CommitDatabaseSQLite::isClosed() { return _sqlite->isClosed(); }

// While this transaction is open, headCommitIds keeps nothing it reads, extendDefinitions is
// refused, and createCommitData does all its checks and its insert under the caller's lock.
void CommitDatabaseSQLite::beginTransaction(TransactionMode mode) { _sqlite->beginTransaction(mode); }

void CommitDatabaseSQLite::commit() {
    // SQLite ends a transaction by itself on some failures, a full disk for one. The caller's
    // writes are gone then, and a quiet return would report them as stored.
    if (_sqlite->rolledBack())
        throw SQLiteErrors::commitAfterRollback(kCommitDatabaseSQLiteComponent);
    _sqlite->commit();
}

void CommitDatabaseSQLite::rollback() { _sqlite->rollback(); }

bool CommitDatabaseSQLite::inTransaction() { return _sqlite->inTransaction(); }

int64_t CommitDatabaseSQLite::dataVersion() { return _sqlite->dataVersion(); }

std::filesystem::path CommitDatabaseSQLite::path() { return _sqlite->path(); }

std::string CommitDatabaseSQLite::codecName() { return SQLiteHelper::codecName(_sqlite); }

UUId CommitDatabaseSQLite::uuid() { return SQLiteHelper::uuid(_sqlite); }

std::string CommitDatabaseSQLite::documentation() { return SQLiteHelper::documentation(_sqlite); }

std::shared_ptr<Definitions> CommitDatabaseSQLite::definitions() { return SQLiteHelper::definitions(_sqlite); }

DefinitionsExtendInfo CommitDatabaseSQLite::extendDefinitions(const std::shared_ptr<Definitions>& other) {
    refuseAfterRollback(*_sqlite, "extendDefinitions");
    // Refused inside a caller's transaction, so once this method returns, the extension is
    // committed and no later rollback by the caller can take it back.
    if (_sqlite->inTransaction())
        throw SQLiteErrors::transactionInProgress(kCommitDatabaseSQLiteComponent, "extendDefinitions");
    // Read, extend and write happen under one exclusive lock. With definitions {A} stored, two
    // connections adding B and C would otherwise both start from {A}, and the later write would
    // leave {A, C}, losing B.
    return _sqlite->transaction(TransactionMode::Exclusive, [&] {
        auto stored = SQLiteHelper::definitions(_sqlite);
        DefinitionsExtendInfo info = stored->extend(other);
        // Reached only if extend did not throw. The new digest stored with the definitions is what
        // makes checkDefinitions drop its older copy when asked afresh.
        SQLiteHelper::writeDefinitions(_sqlite, _codec, stored);
        return info;
    });
}

std::string CommitDatabaseSQLite::definitionsHexDigest() { return SQLiteHelper::definitionsHexDigest(_sqlite); }

std::shared_ptr<BlobStatistics> CommitDatabaseSQLite::blobStatistics() { return SQLiteTableBlob::statistics(_sqlite); }

std::set<BlobId> CommitDatabaseSQLite::blobIds() { return SQLiteTableBlob::ids(_sqlite); }

std::shared_ptr<BlobInfo> CommitDatabaseSQLite::blobInfo(const BlobId& blobId) {
    return SQLiteTableBlob::info(_sqlite, blobId);
}

std::vector<std::shared_ptr<BlobInfo>> CommitDatabaseSQLite::blobInfos(const std::set<BlobId>& blobIds) {
    return SQLiteTableBlob::infos(_sqlite, blobIds);
}

std::optional<Blob> CommitDatabaseSQLite::blob(const BlobId& blobId) {
    // An earlier createCommitData may have left the map suspended. The methods that read or hash a
    // blob's bytes call this first, and it costs one flag test when there is nothing to resume.
    readWithMap();
    return SQLiteTableBlob::get(_sqlite, blobId);
}

void CommitDatabaseSQLite::blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) {
    readWithMap();
    SQLiteTableBlob::blobRead(_sqlite, rowId, buffer, size);
}

bool CommitDatabaseSQLite::createBlob(const BlobId& blobId, const BlobLayout& layout, const Blob& bytes) {
    refuseAfterRollback(*_sqlite, "createBlob");
    return SQLiteTableBlob::create(_sqlite, blobId, layout, bytes);
}

// The id returned names the stream in the calls that follow: blobStreamWrite for the pieces, then
// blobStreamClose to store them under a blob id, or blobStreamDelete to drop them.
UUId CommitDatabaseSQLite::blobStreamCreate(const BlobLayout& layout, uint64_t size) {
    refuseAfterRollback(*_sqlite, "blobStreamCreate");
    return SQLiteTableBlob::streamCreate(_sqlite, layout, size);
}

void CommitDatabaseSQLite::blobStreamWrite(const UUId& streamId, const uint8_t* data, uint64_t size,
                                           uint64_t offset) {
    refuseAfterRollback(*_sqlite, "blobStreamWrite");
    SQLiteTableBlob::streamWrite(_sqlite, streamId, data, size, offset);
}

void CommitDatabaseSQLite::blobStreamClose(const UUId& streamId, const BlobId& blobId) {
    refuseAfterRollback(*_sqlite, "blobStreamClose");
    readWithMap();
    SQLiteTableBlob::streamClose(_sqlite, streamId, blobId);
}

void CommitDatabaseSQLite::blobStreamCloseChecked(const UUId& streamId, const BlobId& blobId,
                                                  const ContentCheck& check) {
    // The refusal carries the name of the plain operation. freezeBlobChecked and
    // createBlobInPieces do likewise, reporting freezeBlob and createZeroBlob.
    refuseAfterRollback(*_sqlite, "blobStreamClose");
    readWithMap();
    _sqlite->savepoint([&] {
        // The check returns nothing and refuses by throwing, which leaves the savepoint before the
        // stream is closed.
        check(SQLiteTableBlob::streamContentId(_sqlite, streamId));
        SQLiteTableBlob::streamClose(_sqlite, streamId, blobId);
    });
}

void CommitDatabaseSQLite::blobStreamDelete(const UUId& streamId) {
    refuseAfterRollback(*_sqlite, "blobStreamDelete");
    SQLiteTableBlob::streamDelete(_sqlite, streamId);
}

bool CommitDatabaseSQLite::createZeroBlob(const BlobId& blobId, const BlobLayout& layout, uint64_t size) {
    refuseAfterRollback(*_sqlite, "createZeroBlob");
    return SQLiteTableBlob::createZero(_sqlite, blobId, layout, size);
}

bool CommitDatabaseSQLite::createBlobInPieces(const BlobId& blobId, const BlobLayout& layout, uint64_t size,
                                              const std::function<void(const PieceWriter& write)>& fill) {
    refuseAfterRollback(*_sqlite, "createZeroBlob");
    return SQLiteTableBlob::createFilled(_sqlite, blobId, layout, size, fill);
}

void CommitDatabaseSQLite::writeBlob(const BlobId& blobId, const uint8_t* data, uint64_t size, uint64_t offset) {
    refuseAfterRollback(*_sqlite, "writeBlob");
    SQLiteTableBlob::write(_sqlite, blobId, data, size, offset);
}

bool CommitDatabaseSQLite::freezeBlob(const BlobId& blobId) {
    refuseAfterRollback(*_sqlite, "freezeBlob");
    readWithMap();
    return SQLiteTableBlob::freeze(_sqlite, blobId);
}

bool CommitDatabaseSQLite::freezeBlobChecked(const BlobId& blobId, const ContentCheck& check) {
    refuseAfterRollback(*_sqlite, "freezeBlob");
    readWithMap();
    return _sqlite->savepoint([&] {
        // Must come before the freeze: the content id is taken from unfrozen rows, and once they
        // are frozen there would be none to show the check. The savepoint hands back what freeze
        // returns.
        check(SQLiteTableBlob::reservedContentId(_sqlite, blobId));
        return SQLiteTableBlob::freeze(_sqlite, blobId);
    });
}

void CommitDatabaseSQLite::readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) {
    readWithMap();
    SQLiteTableBlob::read(_sqlite, blobId, buffer, size, offset);
}

Blob CommitDatabaseSQLite::readBlobBytes(const BlobId& blobId, uint64_t size, uint64_t offset) {
    readWithMap();
    return SQLiteTableBlob::readBytes(_sqlite, blobId, size, offset);
}

void CommitDatabaseSQLite::readBlobChecked(const BlobId& blobId, uint64_t size, uint64_t offset,
                                           const std::function<void(uint64_t)>& check,
                                           const std::function<uint8_t*()>& take) {
    readWithMap();
    SQLiteTableBlob::readChecked(_sqlite, blobId, size, offset, check, take);
}

void CommitDatabaseSQLite::releaseMappedPages() {
    if (_sqlite->isClosed())
        return;
    try {
        // The present size has to be read before it is set to 0, since the last step restores it.
        // An empty answer makes at(0) throw, which ends in the catch below with the map untouched.
        const std::string mapped = _sqlite->getPragma("mmap_size").at(0);
        _sqlite->setPragma("mmap_size", "0");
        _sqlite->setPragma("mmap_size", mapped);
    } catch (const std::exception&) {
        // The map stays as it was; nothing read depends on it.
    }
}

// Asks for the given ids only: reading every frozen id made each call cost
// the whole store, and a synchronisation that asks once per commit
// quadratic.
std::set<BlobId> CommitDatabaseSQLite::unknownBlobIds(const std::set<BlobId>& blobIds) {
    // Starts from every id asked for and strikes out those the table knows: asked for {a, b, c}
    // with a and c stored, it returns {b}. An empty request gives an empty answer.
    std::set<BlobId> unknown = blobIds;
    for (const auto& known : SQLiteTableBlob::infos(_sqlite, blobIds))
        unknown.erase(known->blobId());
    return unknown;
}

std::vector<std::shared_ptr<BlobData>> CommitDatabaseSQLite::blobDatas(const std::set<BlobId>& blobIds) {
    readWithMap();
    return SQLiteTableBlob::datas(_sqlite, blobIds);
}

std::vector<std::shared_ptr<BlobInfo>> CommitDatabaseSQLite::blobDatasInfos(const std::set<BlobId>& blobIds) {
    return SQLiteTableBlob::datasInfos(_sqlite, blobIds);
}

std::set<BlobId> CommitDatabaseSQLite::createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) {
    // The whole list is looked through before the first write, so a null in the last place cannot
    // leave the earlier blobs stored.
    for (const auto& blobData : blobDatas)
        if (!blobData)
            throw ContainerErrors::unexpectedNullValue(kCommitDatabaseSQLiteComponent, "createBlobs");
    refuseAfterRollback(*_sqlite, "createBlobs");
    // One transaction for the batch spares a commit for each blob. Deferred takes the write lock
    // at the first write, so a batch that writes nothing does not hold up other writers.
    return _sqlite->transaction(TransactionMode::Deferred,
                                [&] { return SQLiteTableBlob::creates(_sqlite, blobDatas); });
}

std::set<CommitId> CommitDatabaseSQLite::commitIds() { return SQLiteTableCommit::commitIds(_sqlite); }

std::set<CommitId> CommitDatabaseSQLite::headCommitIds() {
    // Inside a transaction a rollback could take back what was read, and the
    // change count would not show it: read afresh, keep nothing.
    if (_sqlite->isClosed() || _sqlite->inTransaction()) {
        // The kept heads are dropped too, so the first call after the transaction scans again
        // instead of relying on a copy from before it.
        _heads.reset();
        return SQLiteTableCommit::headCommitIds(_sqlite);
    }
    // Both numbers are needed. SQLite's data version moves when another connection commits but not
    // for this one's own writes, which the change count covers. From {4, 10}, a commit elsewhere
    // gives {5, 10} and an insert here {4, 11}; either one differs and brings a new scan.
    const std::pair<int64_t, int64_t> version{_sqlite->dataVersion(), _sqlite->totalChanges()};
    if (!_heads || version != _headsVersion) {
        _heads = SQLiteTableCommit::headCommitIds(_sqlite);
        // The version kept is the one read before the scan. If another connection commits between
        // the two, the heads are newer than their version, and the next call merely scans once
        // more; a version read afterwards could hide that commit.
        _headsVersion = version;
    }
    return *_heads;
}

// To be asked before the storing transaction begins: inside one it returns nothing, and after it
// the count has already moved past the one the heads were read at.
std::optional<int64_t> CommitDatabaseSQLite::headsChanges() {
    if (!_heads || _sqlite->isClosed() || _sqlite->inTransaction())
        return std::nullopt;
    return _sqlite->totalChanges();
}

void CommitDatabaseSQLite::followHeads(const CommitHeader& header, int64_t changes) {
    // The heads can be carried forward only if they were current just before the store. Read at
    // count 10 and followed by a blob write that moved it to 12, they do not match changes = 12
    // and are left for the next headCommitIds to scan anew.
    if (!_heads || _headsVersion.second != changes || _sqlite->isClosed() || _sqlite->inTransaction())
        return;
    // The data version moves with every other connection's commit since the
    // heads were read, before this one's or after.
    const std::pair<int64_t, int64_t> now{_sqlite->dataVersion(), _sqlite->totalChanges()};
    // The old version stays with the heads, so the next headCommitIds sees the mismatch and reads
    // them again.
    if (now.first != _headsVersion.first)
        return;
    // A parent that was no head, because it already had a child, is simply not found, and the
    // erase does nothing. With heads {A, B}, a commit C on A leaves {B, C}.
    _heads->erase(header.parentCommitId());
    // Only a Merge takes its target out of the heads: with {A, B}, a Merge M of parent A and
    // target B leaves {M}. For other types the target stays a head if it was one.
    if (header.commitType() == CommitType::Merge)
        _heads->erase(header.targetCommitId());
    _heads->insert(header.commitId());
    // Takes in the changes of the store itself, so the next headCommitIds matches and answers
    // without a scan.
    _headsVersion = now;
}

std::set<CommitId> CommitDatabaseSQLite::childrenCommitIds(const CommitId& commitId) {
    return SQLiteTableCommit::childrenCommitIds(_sqlite, commitId);
}

std::set<CommitId> CommitDatabaseSQLite::nephewCommitIds(const CommitId& commitId) {
    return SQLiteTableCommit::nephewCommitIds(_sqlite, commitId);
}

std::optional<CommitId> CommitDatabaseSQLite::firstCommitId() { return SQLiteTableCommit::firstCommitId(_sqlite); }

std::optional<CommitId> CommitDatabaseSQLite::lastCommitId() { return SQLiteTableCommit::lastCommitId(_sqlite); }

bool CommitDatabaseSQLite::commitExists(const CommitId& commitId) {
    return SQLiteTableCommit::commitExists(_sqlite, commitId);
}

std::shared_ptr<CommitHeader> CommitDatabaseSQLite::commitHeader(const CommitId& commitId) {
    return SQLiteTableCommit::commitHeader(_sqlite, commitId);
}

bool CommitDatabaseSQLite::createCommitData(const std::shared_ptr<CommitData>& commitData) {
    // Nothing is claimed as established, so a commit offered through the public interface goes
    // through every check.
    return createCommitData(commitData, CommitDataCheck::Established{});
}

// Checks twice, cheaply the second time: the costly checks run before the write lock, then
// storeChecked repeats under the lock what may have changed and inserts. Returns false if the
// commit is stored already, whether that is found at the start or under the lock.
bool CommitDatabaseSQLite::createCommitData(const std::shared_ptr<CommitData>& commitData,
                                            CommitDataCheck::Established established) {
    // Both pointers are tested before the commit id is taken from the header, which the next lines
    // read without asking again.
    if (!commitData || !commitData->header())
        throw ContainerErrors::unexpectedNullValue(kCommitDatabaseSQLiteComponent, "createCommitData");
    refuseAfterRollback(*_sqlite, "createCommitData");
    const CommitId& commitId = commitData->header()->commitId();
    // Goes to the table each time and keeps nothing, so the same look-up serves both rounds, and
    // under the lock it sees the file as it is then.
    const CommitDataCheck::Lookup lookup = [&](const CommitId& linked) {
        return SQLiteTableCommit::commitLinks(_sqlite, linked);
    };
    const CommitDataCheck::Scan scan = [&](int64_t highest, int64_t lowest, const SQLiteTableCommit::LinksVisit& visit) {
        SQLiteTableCommit::commitLinksDown(_sqlite, highest, lowest, visit);
    };
    // Handed over as a function so that definitions are read only if the content check asks for
    // them, and afresh only when it says so.
    const CommitDataCheck::DefinitionsOf definitions = [&](bool fresh) { return checkDefinitions(fresh); };
    // Run directly inside a caller's transaction, or as the body of the one opened below. It
    // captures `established` by reference, so what is set there before the call decides which
    // checks it still makes.
    const auto storeChecked = [&] {
        // A commit stored already is answered first: a peer that offers it
        // again costs one look-up.
        if (SQLiteTableCommit::commitExists(_sqlite, commitId))
            return false;
        CommitDataCheck::checkRecord(kCommitDatabaseSQLiteComponent, commitData, _codec, lookup, scan, established);
        CommitDataCheck::checkStored(kCommitDatabaseSQLiteComponent, *commitData, lookup);
        if (!established.content)
            CommitDataCheck::checkContent(kCommitDatabaseSQLiteComponent, *commitData, _codec, definitions);
        return SQLiteTableCommit::createCommitData(_sqlite, commitData);
    };
    // Stores read without the map until a blob's bytes are read or moved.
    readWithoutMap();
    // Inside the caller's transaction everything runs under its lock.
    if (_sqlite->inTransaction())
        return storeChecked();
    // The record (its header, its id's hash, a Merge's ancestry, which may
    // take a walk over much of the history) and the decoding of a Mutations
    // commit's data, which may be large, hold for good once they pass: the
    // ancestry of stored commits never changes and definitions only grow.
    // They run before the write lock is taken, and only what can change
    // meanwhile (the links still stored) is asked under it.
    if (SQLiteTableCommit::commitExists(_sqlite, commitId))
        return false;
    // A facade that has already made sure of a Merge's ancestry sets the flag, and then no
    // snapshot is opened, as for the other commit types.
    if (commitData->header()->commitType() == CommitType::Merge && !established.ancestry) {
        // One snapshot for the walk's reads: a rowid read by one statement
        // and a pass by another see different files when a commit is
        // deleted and stored again between them.
        _sqlite->transaction(TransactionMode::Deferred, [&] {
            CommitDataCheck::checkRecord(kCommitDatabaseSQLiteComponent, commitData, _codec, lookup, scan,
                                         established);
        });
    } else {
        CommitDataCheck::checkRecord(kCommitDatabaseSQLiteComponent, commitData, _codec, lookup, scan, established);
    }
    // A commit refused here has cost other writers nothing, since no write lock is held yet.
    if (!established.content)
        CommitDataCheck::checkContent(kCommitDatabaseSQLiteComponent, *commitData, _codec, definitions);
    // storeChecked sees this through its reference and skips what has just passed. Captured by
    // value, it would walk the ancestry and decode the content a second time while holding the
    // write lock.
    established = CommitDataCheck::Established{true, true, true};
    // The checks' reads and the insert under one lock of the file, as the
    // insert alone took: each statement outside a transaction locks it anew.
    // The heads kept follow the commit, whoever asked for it (a facade of
    // this process, or a server's client).
    const std::optional<int64_t> changes = headsChanges();
    // Immediate takes the write lock at the start, so no other connection can delete a linked
    // commit between the check and the insert, and there is no read lock to be raised to a write
    // lock halfway.
    const bool inserted = _sqlite->transaction(TransactionMode::Immediate, storeChecked);
    // `inserted` is false when another connection stored the same commit after the first look-up;
    // the heads are then left to the data version, which that commit moved.
    if (inserted && changes)
        followHeads(*commitData->header(), *changes);
    return inserted;
}

void CommitDatabaseSQLite::readWithoutMap() {
    if (_mapSuspended)
        return;
    // Set before the attempt, so a connection that cannot suspend its map is not asked again at
    // each store.
    _mapSuspended = true;
    try {
        _sqlite->suspendMap();
    } catch (const std::exception&) {
        // The map stays: the store reads through it.
    }
}

void CommitDatabaseSQLite::readWithMap() {
    if (!_mapSuspended)
        return;
    // Cleared before the attempt: a failed resume is not repeated at each blob read, and the next
    // store may suspend again.
    _mapSuspended = false;
    try {
        _sqlite->resumeMap();
    } catch (const std::exception&) {
        // Reads work without the map.
    }
}

namespace {
// The rowids of the commit's row and of the `count` rows below it, if stored.
std::optional<std::pair<int64_t, int64_t>> rowsFrom(const std::shared_ptr<SQLite>& sqlite, const CommitId& commitId,
                                                    std::size_t count) {
    const auto row = SQLiteTableCommit::commitLinks(sqlite, commitId);
    if (!row)
        return std::nullopt;
    // Both ends are included, hence the + 1: row 100 with a count of 10 gives 100 down to 91, and
    // a count of 0 gives the empty range 100 to 101. The cap keeps a huge count from turning
    // negative in the cast. Gaps left by deleted rows mean fewer than `count` may be found.
    return std::pair{row->rowId, row->rowId - static_cast<int64_t>(std::min<std::size_t>(count, INT64_MAX)) + 1};
}
} // namespace

void CommitDatabaseSQLite::recordsFrom(const CommitId& commitId, std::size_t count,
                                       const SQLiteTableCommit::RecordVisit& visit) {
    if (const auto rows = rowsFrom(_sqlite, commitId, count))
        SQLiteTableCommit::commitRecordsDown(_sqlite, rows->first, rows->second, visit);
}

std::shared_ptr<Definitions> CommitDatabaseSQLite::checkDefinitions(bool fresh) {
    // The usual way out: the kept copy is returned without touching the file, even if the stored
    // definitions have grown since. A caller whose commit fails with it asks again with `fresh`.
    if (_checkDefinitions && !fresh)
        return _checkDefinitions;
    // The digest is read before the definitions on purpose of order: if another connection extends
    // them in between, the copy is newer than its digest and is merely read once more. The other
    // way round, old definitions would be kept under the new digest and the extension would go
    // unnoticed.
    std::string digest = SQLiteHelper::definitionsHexDigest(_sqlite);
    if (!_checkDefinitions || digest != _checkDefinitionsDigest) {
        _checkDefinitions = SQLiteHelper::definitions(_sqlite);
        _checkDefinitionsDigest = std::move(digest);
    }
    return _checkDefinitions;
}

std::shared_ptr<CommitData> CommitDatabaseSQLite::commitData(const CommitId& commitId) {
    return SQLiteTableCommit::commitData(_sqlite, commitId);
}

std::vector<std::shared_ptr<CommitData>> CommitDatabaseSQLite::commitDatas(const std::set<CommitId>& commitIds) {
    return SQLiteTableCommit::commitDatas(_sqlite, commitIds);
}

// Loads every commit with its data into memory at once; recordsFrom hands rows to a visitor
// instead and can stop early.
std::vector<std::shared_ptr<CommitData>> CommitDatabaseSQLite::commitDataAll() {
    return SQLiteTableCommit::commitDatas(_sqlite);
}

void CommitDatabaseSQLite::deleteCommit(const CommitId& commitId) {
    refuseAfterRollback(*_sqlite, "deleteCommit");
    // A deleted row raises this connection's change count, so headCommitIds does not answer from
    // the heads it kept before.
    SQLiteTableCommit::deleteCommit(_sqlite, commitId);
}

void CommitDatabaseSQLite::resetCommits() {
    refuseAfterRollback(*_sqlite, "resetCommits");
    SQLiteTableCommit::resetCommits(_sqlite);
    // Asked after the reset, so it names the commit that remains, and the blobs are judged by that
    // commit alone.
    const std::optional<CommitId> first = SQLiteTableCommit::firstCommitId(_sqlite);
    if (!first)
        return;
    const auto data = SQLiteTableCommit::commitData(_sqlite, *first);
    // Only a Mutations commit carries opcodes, so only it can use blobs.
    if (!data || data->header()->commitType() != CommitType::Mutations)
        return;
    const auto codec = Codec::check(SQLiteHelper::codecName(_sqlite));
    // The data can be decoded only with the codec and the definitions stored in this file, so both
    // are read from it here.
    const auto opcodes = ValueOpcodeDecoder::decode(data->data(), codec, SQLiteHelper::definitions(_sqlite));
    const std::set<BlobId> used = BlobId::collectFromOpcodes(opcodes);
    if (used.empty())
        return;
    // The ids are a set read in full beforehand, so deleting rows does not disturb the loop. With
    // {a, b, c} stored and only b used, a and c are deleted.
    for (const BlobId& blobId : SQLiteTableBlob::ids(_sqlite))
        if (!used.count(blobId))
            SQLiteTableBlob::del(_sqlite, blobId);
}

std::shared_ptr<CommitSyncData> CommitDatabaseSQLite::syncData(const std::set<CommitId>& commitIds) {
    // The commits' data is encoded with this file's codec and refers to its definitions, so the
    // codec's name and the definitions' digest go along with them.
    return CommitSyncData::make(SQLiteHelper::codecName(_sqlite), SQLiteHelper::definitionsHexDigest(_sqlite),
                                SQLiteTableCommit::commitDatas(_sqlite, commitIds));
}

} // namespace Korvid
