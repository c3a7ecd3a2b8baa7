/*
 * Wraps a database so that tests can watch and disturb the traffic to it. Each operation is first
 * counted and announced through one private helper, then passed to the inner database, whose
 * answer comes back as it is unless a hook is set for it. The hooks are public members that may be
 * set, changed or emptied between calls, and an empty one has no effect. They are read after the
 * announcement, so the callback that runs there can still set one for the very call in progress.
 */
#pragma once

// A CommitDatabasing that forwards every operation to another one, counting
// the calls by operation and letting a test act before each: fail it, write
// through another connection in between, or report another codec; and
// after the blob reads, or in their place, to answer otherwise than the
// database did.

#include "Korvid_CommitDatabasing.h"
#include "Korvid_Definitions.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace KorvidTest {

// Holds no lock of its own: the counts and hooks are plain members, so calls from several threads
// need ordering from outside.
class ForwardingCommitDatabasing : public Korvid::CommitDatabasing {
public:
    // The inner database must not be null, as operations use it without a check. It is shared, so
    // a test can keep its own pointer and look at the database without being counted.
    explicit ForwardingCommitDatabasing(std::shared_ptr<Korvid::CommitDatabasing> inner) : _inner(std::move(inner)) {}

    // Called with the operation's name before it is forwarded.
    std::function<void(const std::string& operation)> before;
    // Calls by operation name.
    std::map<std::string, int> calls;
    // Reported instead of the inner codec name when set.
    std::optional<std::string> codecNameShown;
    // When set, what blobInfos and blobDatas answer instead, given the
    // inner answer, and what changes the bytes a readBlob gives.
    std::function<std::vector<std::shared_ptr<Korvid::BlobInfo>>(std::vector<std::shared_ptr<Korvid::BlobInfo>>)>
        blobInfosShown;
    // Gets the inner answer by value and returns the one to hand on, so it can drop, repeat,
    // reorder or replace entries. The single-blob calls blobInfo and blob do not pass through
    // these hooks.
    std::function<std::vector<std::shared_ptr<Korvid::BlobData>>(std::vector<std::shared_ptr<Korvid::BlobData>>)>
        blobDatasShown;
    // Runs after the inner read has filled the buffer and changes it in place. It is skipped when
    // readBlobAnswered took the call.
    std::function<void(const Korvid::BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset)> readBlobShown;
    // When set, asked first: a readBlob it answers (true) is not forwarded.
    std::function<bool(const Korvid::BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset)>
        readBlobAnswered;

    // When set, shown what commitDatas and syncData answer, before it is
    // handed on; what it throws goes to the caller instead.
    std::function<void(const std::set<Korvid::CommitId>& asked,
                       const std::vector<std::shared_ptr<Korvid::CommitData>>& answer)>
        commitDatasAnswered;

    // The operations that change what the database holds.
    int writes() const {
        // Counts calls and not effects: a createBlob that returns false or throws still adds one,
        // and createBlobs adds one however many blobs it is given. Two createBlob calls, one
        // freezeBlob and five readBlob calls give 3.
        int n = 0;
        // These strings must match those passed to note, since a misspelt one would silently count
        // as 0. Of the blob stream operations only the close is listed, so creating, filling or
        // deleting a stream leaves the sum unchanged.
        for (const char* name : {"extendDefinitions", "createBlob", "blobStreamClose", "createZeroBlob", "writeBlob",
                                 "freezeBlob", "createBlobs", "createCommitData", "deleteCommit", "resetCommits"}) {
            // Uses find because this method is const, and operator[] would insert an entry for an
            // operation that was never called.
            const auto found = calls.find(name);
            n += found == calls.end() ? 0 : found->second;
        }
        return n;
    }

    using Blob = Korvid::Blob;
    using BlobData = Korvid::BlobData;
    using BlobId = Korvid::BlobId;
    using BlobInfo = Korvid::BlobInfo;
    using BlobLayout = Korvid::BlobLayout;
    using BlobStatistics = Korvid::BlobStatistics;
    using CommitData = Korvid::CommitData;
    using CommitHeader = Korvid::CommitHeader;
    using CommitId = Korvid::CommitId;
    using CommitSyncData = Korvid::CommitSyncData;
    using Definitions = Korvid::Definitions;
    using DefinitionsExtendInfo = Korvid::DefinitionsExtendInfo;
    using TransactionMode = Korvid::TransactionMode;
    using UUId = Korvid::UUId;

    void close() override {
        note("close");
        _inner->close();
    }
    bool isClosed() override {
        note("isClosed");
        return _inner->isClosed();
    }
    void beginTransaction(TransactionMode mode) override {
        note("beginTransaction");
        _inner->beginTransaction(mode);
    }
    void commit() override {
        // If the callback throws here, the inner commit is not reached and its transaction stays
        // open for the caller to roll back.
        note("commit");
        _inner->commit();
    }
    void rollback() override {
        note("rollback");
        _inner->rollback();
    }
    bool inTransaction() override {
        note("inTransaction");
        return _inner->inTransaction();
    }
    int64_t dataVersion() override {
        note("dataVersion");
        return _inner->dataVersion();
    }
    std::filesystem::path path() override {
        note("path");
        return _inner->path();
    }
    std::string codecName() override {
        note("codecName");
        // With a name set, the inner database is not asked, though the call is still counted.
        return codecNameShown ? *codecNameShown : _inner->codecName();
    }
    UUId uuid() override {
        note("uuid");
        return _inner->uuid();
    }
    std::string documentation() override {
        note("documentation");
        return _inner->documentation();
    }
    std::shared_ptr<Definitions> definitions() override {
        note("definitions");
        return _inner->definitions();
    }
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>& other) override {
        note("extendDefinitions");
        return _inner->extendDefinitions(other);
    }
    std::string definitionsHexDigest() override {
        note("definitionsHexDigest");
        return _inner->definitionsHexDigest();
    }
    std::shared_ptr<BlobStatistics> blobStatistics() override {
        note("blobStatistics");
        return _inner->blobStatistics();
    }
    std::set<BlobId> blobIds() override {
        note("blobIds");
        return _inner->blobIds();
    }
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& blobId) override {
        note("blobInfo");
        return _inner->blobInfo(blobId);
    }
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>& blobIds) override {
        note("blobInfos");
        // The inner database is asked even when a hook will replace its answer, so its own errors
        // still reach the caller and the hook is then not run.
        auto infos = _inner->blobInfos(blobIds);
        return blobInfosShown ? blobInfosShown(std::move(infos)) : infos;
    }
    std::optional<Blob> blob(const BlobId& blobId) override {
        note("blob");
        return _inner->blob(blobId);
    }
    void blobRead(int64_t rowId, uint8_t* buffer, uint64_t size) override {
        // This read by row id has no hook of its own; only the callback in note can interfere, by
        // throwing before the buffer is filled.
        note("blobRead");
        _inner->blobRead(rowId, buffer, size);
    }
    bool createBlob(const BlobId& blobId, const BlobLayout& layout, const Blob& bytes) override {
        note("createBlob");
        return _inner->createBlob(blobId, layout, bytes);
    }
    UUId blobStreamCreate(const BlobLayout& layout, uint64_t size) override {
        note("blobStreamCreate");
        return _inner->blobStreamCreate(layout, size);
    }
    void blobStreamWrite(const UUId& streamId, const uint8_t* data, uint64_t size, uint64_t offset) override {
        note("blobStreamWrite");
        _inner->blobStreamWrite(streamId, data, size, offset);
    }
    void blobStreamClose(const UUId& streamId, const BlobId& blobId) override {
        // Counted as the write of a streamed blob, since it is the call that ties the stream to a
        // blob id.
        note("blobStreamClose");
        _inner->blobStreamClose(streamId, blobId);
    }
    void blobStreamDelete(const UUId& streamId) override {
        note("blobStreamDelete");
        _inner->blobStreamDelete(streamId);
    }
    bool createZeroBlob(const BlobId& blobId, const BlobLayout& layout, uint64_t size) override {
        note("createZeroBlob");
        return _inner->createZeroBlob(blobId, layout, size);
    }
    void writeBlob(const BlobId& blobId, const uint8_t* data, uint64_t size, uint64_t offset) override {
        note("writeBlob");
        _inner->writeBlob(blobId, data, size, offset);
    }
    bool freezeBlob(const BlobId& blobId) override {
        note("freezeBlob");
        return _inner->freezeBlob(blobId);
    }
    void readBlob(const BlobId& blobId, uint8_t* buffer, uint64_t size, uint64_t offset) override {
        note("readBlob");
        // A true answer ends the call here, so the hook must have filled the buffer itself. On
        // false the inner read follows and writes to the same buffer.
        if (readBlobAnswered && readBlobAnswered(blobId, buffer, size, offset))
            return;
        _inner->readBlob(blobId, buffer, size, offset);
        if (readBlobShown)
            readBlobShown(blobId, buffer, size, offset);
    }
    std::set<BlobId> unknownBlobIds(const std::set<BlobId>& blobIds) override {
        note("unknownBlobIds");
        return _inner->unknownBlobIds(blobIds);
    }
    std::vector<std::shared_ptr<BlobData>> blobDatas(const std::set<BlobId>& blobIds) override {
        note("blobDatas");
        auto datas = _inner->blobDatas(blobIds);
        // The inner vector is moved into the hook, so only what the hook returns survives. Without
        // a hook the vector goes back as it came.
        return blobDatasShown ? blobDatasShown(std::move(datas)) : datas;
    }
    std::set<BlobId> createBlobs(const std::vector<std::shared_ptr<BlobData>>& blobDatas) override {
        note("createBlobs");
        return _inner->createBlobs(blobDatas);
    }
    std::set<CommitId> commitIds() override {
        note("commitIds");
        return _inner->commitIds();
    }
    std::set<CommitId> headCommitIds() override {
        note("headCommitIds");
        return _inner->headCommitIds();
    }
    std::set<CommitId> childrenCommitIds(const CommitId& commitId) override {
        note("childrenCommitIds");
        return _inner->childrenCommitIds(commitId);
    }
    std::set<CommitId> nephewCommitIds(const CommitId& commitId) override {
        note("nephewCommitIds");
        return _inner->nephewCommitIds(commitId);
    }
    std::optional<CommitId> firstCommitId() override {
        note("firstCommitId");
        return _inner->firstCommitId();
    }
    std::optional<CommitId> lastCommitId() override {
        note("lastCommitId");
        return _inner->lastCommitId();
    }
    bool commitExists(const CommitId& commitId) override {
        note("commitExists");
        return _inner->commitExists(commitId);
    }
    std::shared_ptr<CommitHeader> commitHeader(const CommitId& commitId) override {
        note("commitHeader");
        return _inner->commitHeader(commitId);
    }
    bool createCommitData(const std::shared_ptr<CommitData>& commitData) override {
        note("createCommitData");
        return _inner->createCommitData(commitData);
    }
    std::shared_ptr<CommitData> commitData(const CommitId& commitId) override {
        note("commitData");
        // Unlike commitDatas and syncData, this call and commitDataAll do not show their answer to
        // commitDatasAnswered.
        return _inner->commitData(commitId);
    }
    std::vector<std::shared_ptr<CommitData>> commitDatas(const std::set<CommitId>& commitIds) override {
        note("commitDatas");
        auto answer = _inner->commitDatas(commitIds);
        // The hook sees the requested ids beside the answer, so it can compare the two. It returns
        // nothing and gets a const vector, so it can reject the answer by throwing but not swap it
        // for another.
        if (commitDatasAnswered)
            commitDatasAnswered(commitIds, answer);
        return answer;
    }
    std::vector<std::shared_ptr<CommitData>> commitDataAll() override {
        note("commitDataAll");
        return _inner->commitDataAll();
    }
    void deleteCommit(const CommitId& commitId) override {
        note("deleteCommit");
        _inner->deleteCommit(commitId);
    }
    void resetCommits() override {
        note("resetCommits");
        _inner->resetCommits();
    }
    std::shared_ptr<CommitSyncData> syncData(const std::set<CommitId>& commitIds) override {
        note("syncData");
        auto answer = _inner->syncData(commitIds);
        // A null answer skips the hook and is returned as null, since there would be no commit
        // datas to take from it.
        if (commitDatasAnswered && answer)
            commitDatasAnswered(commitIds, answer->commitDatas());
        return answer;
    }

private:
    // Each operation calls this first, before it touches the inner database. A callback that calls
    // an operation on this same object comes back here and is counted too, so it needs a condition
    // that stops it from recursing.
    void note(const std::string& operation) {
        // Counted before the callback runs, so a call that the callback fails is still in the
        // count, and the callback sees its own call included: on the first commit it reads 1. A
        // name not seen before starts from 0.
        ++calls[operation];
        if (before)
            before(operation);
    }

    // Fixed for the life of the wrapper, so the counts always belong to one database.
    const std::shared_ptr<Korvid::CommitDatabasing> _inner;
};

} // namespace KorvidTest
