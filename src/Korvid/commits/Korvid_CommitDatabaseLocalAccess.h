#pragma once

#include "Korvid_CommitDatabaseAccess.h"
#include "Korvid_CommitReadAhead.h"
#include "Korvid_SQLiteTableCommit.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvid {

class CommitDatabaseSQLite;

// The facade over a local file or memory. A commit's place is its rowid:
// a row is stored after the rows it names. The ancestry walk reads the
// verified links of the graph's table, and on a miss the rows below the
// missed one, read many at a time without their large data; a row met there
// is checked against its id as a load checks it, only when the walk passes
// it. A pass reads the rows below a commit it misses, whole, in one read
// transaction. The places read are checked against the file's version
// before an answer rests on them.
class CommitDatabaseLocalAccess final : public CommitDatabaseAccess {
public:
    CommitDatabaseLocalAccess(CommitDatabase& database, CommitDatabaseSQLite& local);

    std::optional<int64_t> place(const CommitId& commitId) override;
    CommitAncestry::Entry entry(const CommitId& commitId, const CommitId& neededBy, int64_t floor) override;
    // The links as the merge base reads them: unchecked, as the ancestors'
    // headers are.
    bool streamsLinks() const override { return true; }
    void rowsDown(int64_t highest, int64_t lowest, const SQLiteTableCommit::LinksVisit& visit) override;

    void ask(const std::string& component) override;
    void reading(const std::function<void()>& body) override;
    CommitDatabase::Node& linked(const CommitId& commitId, const CommitId& neededBy,
                                 const std::string& component) override;
    void checkPlaces() override;
    bool placesUntouched() override;
    void followPlaces() override;
    void forgetPlaces() override { _placesVersion.reset(); }
    bool answersHold() override;
    void setPlace(CommitDatabase::Node& node, int64_t place) override;
    bool createCommitData(const std::shared_ptr<CommitData>& commitData, bool built, bool answered) override;
    void readAhead(const std::string& component, const CommitId& commitId, CommitReadAhead& ahead,
                   std::size_t misses) override;
    void passEnded(bool finished) override;

private:
    // Where the file stands for the places read from it: its data version
    // (other connections' commits), this connection's change count and its
    // undos. While it stays the same, every row lies where it was read; a
    // commit deleted and stored again lies elsewhere.
    struct FileVersion {
        int64_t data = 0;
        int64_t changes = 0;
        uint64_t undos = 0;
        bool operator==(const FileVersion&) const = default;
    };
    FileVersion fileVersion();
    bool closed();
    int64_t placeOf(const CommitDatabase::Node& node) const {
        return node.placeEpoch == _placesEpoch ? node.place : 0;
    }
    std::optional<SQLiteTableCommit::Links> lookup(const CommitId& commitId);
    // The row's links once its data and links hash to its id, as a load
    // hashes them; else the commit loaded, with the load's error.
    CommitDatabase::Node& checkedRow(const CommitId& commitId, const SQLiteTableCommit::Links& row,
                                     const Blob* passedData, const CommitId& neededBy);

    CommitDatabaseSQLite& _local;
    // The rows the question's walk read ahead.
    CommitReadAhead _rows;
    // The epoch of the nodes' places, and the file's version they were read
    // at (none before any).
    uint8_t _placesEpoch = 1;
    std::optional<FileVersion> _placesVersion;
    // In a read transaction of the facade's own (a walk's, a pass's), and
    // whether its snapshot was checked already.
    bool _ownSnapshot = false;
    bool _snapshotChecked = false;
    // The pass's read transaction begun here; the graph's table made room
    // for.
    bool _passTransaction = false;
    bool _reserved = false;
};

} // namespace Korvid
