#pragma once

#include "Korvid_CommitDataCheck.h"
#include "Korvid_CommitDatabasing.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace Korvid {

class CommitDatabase;
class Definitions;
class SQLite;
class StreamCodecInstancing;

// The local commit database: one SQLite file (or an in-memory database)
// holding the tables kr_metadata, kr_blob and kr_commit. Almost every
// operation is one call into the storage tables; extendDefinitions and
// createBlobs hold a transaction of their own, and unknownBlobIds,
// resetCommits and syncData are composed here. Made only by its factories.
class CommitDatabaseSQLite final : public CommitDatabasing {
    struct Private {
        explicit Private() = default;
    };

public:
    CommitDatabaseSQLite(Private, std::shared_ptr<SQLite> sqlite, std::shared_ptr<StreamCodecInstancing> codec);
    ~CommitDatabaseSQLite() override;

    static std::shared_ptr<CommitDatabaseSQLite> createInMemory();
    // Refuses a path where anything exists; a failure after the file was
    // made leaves it on disk.
    static std::shared_ptr<CommitDatabaseSQLite> create(const std::filesystem::path& path,
                                                        const std::string& documentation);
    // Checks the tables, the version and the codec of an existing file.
    static std::shared_ptr<CommitDatabaseSQLite> open(const std::filesystem::path& path, bool readOnly);
    // The same with a connection that waits `busyTimeout` milliseconds for
    // another connection's lock, the open's own reads included (0: a busy
    // file is SQLiteErrors::databaseBusy at once).
    static std::shared_ptr<CommitDatabaseSQLite> open(const std::filesystem::path& path, bool readOnly,
                                                      int32_t busyTimeout);
    // Whether the path holds an SQLite file with the three tables; false
    // for a missing file and for one that is not SQLite. The version is not
    // read.
    static bool isCompatible(const std::filesystem::path& path);

    const std::shared_ptr<SQLite>& sqlite() const { return _sqlite; }
    const std::shared_ptr<StreamCodecInstancing>& codec() const { return _codec; }

    // The shared storage operations.
#define KORVID_STORAGE_OPERATION(Result, name, Parameters, Arguments) Result name Parameters override;
#include "Korvid_StorageOperations.def"

    // blobStreamClose once `check` has seen the content id of the stream's
    // bytes as they stand (none when it has no rows), in one savepoint, so
    // no other connection writes the rows between the two; what `check`
    // throws leaves the stream as it was.
    void blobStreamCloseChecked(const UUId& streamId, const BlobId& blobId, const ContentCheck& check) override;
    // freezeBlob once `check` has seen the content id of the bytes reserved
    // under the id (none when it has no unfrozen rows), in one savepoint, so
    // no other connection writes the rows between the two; what `check`
    // throws leaves the blob unfrozen.
    bool freezeBlobChecked(const BlobId& blobId, const ContentCheck& check) override;
    // Frozen rows written in place, in one savepoint.
    bool createBlobInPieces(const BlobId& blobId, const BlobLayout& blobLayout, uint64_t size,
                            const std::function<void(const PieceWriter& write)>& fill) override;
    // One look-up of the row serves the check and the read.
    void readBlobChecked(const BlobId& blobId, uint64_t size, uint64_t offset,
                         const std::function<void(uint64_t)>& check, const std::function<uint8_t*()>& take) override;
    // SQLite reads the file through a map whose pages stay mapped, and
    // count as the process's resident memory, while the connection lasts:
    // the map is dropped and set again at its size.
    void releaseMappedPages() override;

    std::set<BlobId> unknownBlobIds(const std::set<BlobId>& blobIds) override;
    std::vector<std::shared_ptr<BlobData>> blobDatas(const std::set<BlobId>& blobIds) override;
    // What blobDatas hands over, without the bytes: every row it reads,
    // reservations too, and what it raises on a row, before one is read.
    std::vector<std::shared_ptr<BlobInfo>> blobDatasInfos(const std::set<BlobId>& blobIds) override;
    // Null entries are refused before anything is written.
    std::set<BlobId> createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) override;
    std::set<CommitId> commitIds() override;
    std::set<CommitId> headCommitIds() override;
    std::set<CommitId> childrenCommitIds(const CommitId& commitId) override;
    std::set<CommitId> nephewCommitIds(const CommitId& commitId) override;
    std::optional<CommitId> firstCommitId() override;
    std::optional<CommitId> lastCommitId() override;
    bool commitExists(const CommitId& commitId) override;
    std::shared_ptr<CommitHeader> commitHeader(const CommitId& commitId) override;
    // A null record or header is refused before anything is written, and so
    // is a commit its readers would refuse (see CommitDataCheck); the row
    // and its data are stored together or not at all.
    bool createCommitData(const std::shared_ptr<CommitData>& commitData) override;
    std::shared_ptr<CommitData> commitData(const CommitId& commitId) override;
    std::vector<std::shared_ptr<CommitData>> commitDatas(const std::set<CommitId>& commitIds) override;
    std::vector<std::shared_ptr<CommitData>> commitDataAll() override;
    void deleteCommit(const CommitId& commitId) override;
    void resetCommits() override;
    std::shared_ptr<CommitSyncData> syncData(const std::set<CommitId>& commitIds) override;

private:
    // The facade that built a commit offers it with what it made sure of,
    // which is not checked twice.
    friend class CommitDatabaseLocalAccess;
    bool createCommitData(const std::shared_ptr<CommitData>& commitData, CommitDataCheck::Established established);
    // The commit's row and the rows below it, `count` rows at most, newest
    // first, whole (headers and data), until `visit` returns false; nothing
    // when the commit is not stored. For a read of many commits.
    void recordsFrom(const CommitId& commitId, std::size_t count, const SQLiteTableCommit::RecordVisit& visit);
    // This connection's change count, when heads are kept; none when not.
    std::optional<int64_t> headsChanges();
    // After this connection stored `header` outside a transaction, at
    // `changes` until then: the heads kept at that count follow it without
    // a scan, unless another connection's commit moved the data version.
    void followHeads(const CommitHeader& header, int64_t changes);
    // The connection's map suspended, or back (see _mapSuspended).
    void readWithoutMap();
    void readWithMap();
    // The definitions commits are checked with (see _checkDefinitions).
    std::shared_ptr<Definitions> checkDefinitions(bool fresh);

    // Creates the tables and the metadata of a new database over an open connection.
    static std::shared_ptr<CommitDatabaseSQLite> initialize(std::shared_ptr<SQLite> sqlite,
                                                            const std::string& documentation);

    const std::shared_ptr<SQLite> _sqlite;
    const std::shared_ptr<StreamCodecInstancing> _codec;
    // The heads read last, with the file's data version and this
    // connection's change count then: reading every commit again is needed
    // only when either moved.
    std::optional<std::set<CommitId>> _heads;
    std::pair<int64_t, int64_t> _headsVersion{0, 0};
    // The definitions the commits offered for storing are decoded with, and
    // the digest stored with them: read again only when a commit does not
    // pass with them and the digest moved.
    std::shared_ptr<Definitions> _checkDefinitions;
    std::string _checkDefinitionsDigest;
    // Whether a store suspended the map, until a blob's bytes are read or
    // moved: a store's look-ups reach the id index anywhere in the file,
    // whose pages the map would keep resident, the system mapping 64 KiB
    // around each; read into the library's cache instead, they cost what
    // they cost through the map, and a history's reads as much. A blob's
    // bytes read through the map stay quicker.
    bool _mapSuspended = false;
};

} // namespace Korvid
