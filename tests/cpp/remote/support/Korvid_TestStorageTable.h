/*
 * Runs named storage operations one after another and turns each result or raised Error into a
 * line of text, so two runs are compared as lists of strings. sharedStorageRows builds the list,
 * runStorageTable walks it, and the textOf overloads give values their text. The rows are one
 * script rather than separate cases: later rows use the transaction, the blobs and the stream id
 * that earlier rows left, so moving or dropping a row changes the outcomes after it.
 */
#pragma once

// One table of storage operations run in order against a local database and
// a remote one: each row gives the text of its outcome (its result, or the
// domain, code and message of the Error it raised, whichever side raised
// it), so the two runs must read the same. The rows from beginTransaction to
// readBlob fit both database kinds.

#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_Definitions.h"
#include "Korvid_Error.h"

#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace KorvidTest {

template <class Storage>
struct StorageRow {
    // Leads the outcome line. It need not be unique: "inTransaction" stands twice in the shared
    // rows, told apart by position.
    std::string name;
    std::function<std::string(Storage&)> run;
};

// An Error ends only its own row: the next one runs on whatever state the storage is left in, so
// the result has one entry per row, in row order. An exception of another type leaves the function
// and the outcomes gathered so far are lost.
template <class Storage>
std::vector<std::string> runStorageTable(Storage& storage, const std::vector<StorageRow<Storage>>& rows) {
    std::vector<std::string> outcomes;
    for (const auto& row : rows) {
        std::string outcome;
        try {
            outcome = row.run(storage);
        } catch (const Korvid::Error& error) {
            outcome = "error " + error.domain() + " " + std::to_string(error.code()) + " " + error.message();
        }
        outcomes.push_back(row.name + ": " + outcome);
    }
    return outcomes;
}

// A string literal would also land here, by the conversion from pointer to bool, and read "true".
inline std::string textOf(bool value) { return value ? "true" : "false"; }

// The row id is part of the text, so two storages match only if they number their rows alike.
inline std::string textOf(const std::shared_ptr<Korvid::BlobInfo>& info) {
    if (!info)
        return "null";
    std::ostringstream text;
    text << info->blobId().encoded() << " " << info->blobLayout().representation() << " " << info->size() << " "
         << info->chunked() << " row " << info->rowId();
    return text.str();
}

// The set iterates in the order of the ids, so the text doesn't depend on the order of creation.
// An empty set gives "{}".
inline std::string textOf(const std::set<Korvid::BlobId>& ids) {
    std::string text = "{";
    for (const auto& id : ids)
        text += id.encoded() + ",";
    return text + "}";
}

// Takes the length from the blob, so zero bytes stay in the text instead of ending it.
inline std::string textOf(const Korvid::Blob& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline const Korvid::BlobLayout kTableLayout(Korvid::BlobLayout::DataType::UChar, 1);

inline Korvid::Blob blobOf(const std::string& text) { return Korvid::Blob(text.begin(), text.end()); }

// The rows both database kinds share, on blobs and transactions. The stream
// rows keep their stream id in `streamId`.
template <class Storage>
std::vector<StorageRow<Storage>> sharedStorageRows(std::shared_ptr<Korvid::UUId> streamId) {
    using namespace Korvid;
    // 10 bytes, with "blob" at offset 6; the offsets in the readBlob rows rest on this.
    const Blob hello = blobOf("hello blob");
    const BlobId helloId(kTableLayout, hello);
    // 22 bytes, written below as 8 and then 14.
    const Blob streamed = blobOf("streamed in two pieces");
    const BlobId streamedId(kTableLayout, streamed);
    // The id of what the reservation holds once written: a server freezes
    // only bytes that are the id's.
    const BlobId zeroId(BlobLayout(BlobLayout::DataType::UShort, 2), Blob{0, 0, 'a', 'b', 'c', 'd', 0, 0});
    // The rows outlive this call, so they capture copies. The copies of `streamId` point to one
    // UUId, which is how the id reaches the write and close rows; the pointer must not be null.
    return {
        {"codecName", [](Storage& s) { return s.codecName(); }},
        {"documentation", [](Storage& s) { return s.documentation(); }},
        {"path", [](Storage& s) { return s.path().filename().string(); }},
        {"uuid", [](Storage& s) { return textOf(s.uuid().isValid()); }},
        {"definitionsHexDigest", [](Storage& s) { return s.definitionsHexDigest(); }},
        {"definitions", [](Storage& s) { return s.definitions()->hexDigest(); }},
        {"inTransaction", [](Storage& s) { return textOf(s.inTransaction()); }},
        {"commit outside", [](Storage& s) { return s.commit(), std::string("done"); }},
        {"beginTransaction", [](Storage& s) { return s.beginTransaction(TransactionMode::Immediate), std::string(); }},
        {"inTransaction", [](Storage& s) { return textOf(s.inTransaction()); }},
        {"createBlob", [=](Storage& s) { return textOf(s.createBlob(helloId, kTableLayout, hello)); }},
        {"createBlob again", [=](Storage& s) { return textOf(s.createBlob(helloId, kTableLayout, hello)); }},
        {"blobIds", [](Storage& s) { return textOf(s.blobIds()); }},
        {"blobInfo", [=](Storage& s) { return textOf(s.blobInfo(helloId)); }},
        {"blobInfo unknown", [=](Storage& s) { return textOf(s.blobInfo(zeroId)); }},
        {"blobInfos", [=](Storage& s) {
             // One known id and one not yet created, so the text shows what a batch does with a
             // missing blob.
             std::string text;
             for (const auto& info : s.blobInfos({helloId, zeroId}))
                 text += textOf(info) + ";";
             return text;
         }},
        {"blob", [=](Storage& s) { return textOf(s.blob(helloId).value_or(blobOf("none"))); }},
        {"blob unknown", [=](Storage& s) { return textOf(s.blob(zeroId).value_or(blobOf("none"))); }},
        {"blobRead", [=](Storage& s) {
             // Reads by row id instead of blob id, and needs the blob that createBlob made, since
             // `info` is dereferenced directly.
             const auto info = s.blobInfo(helloId);
             Blob buffer(info->size());
             s.blobRead(info->rowId(), buffer.data(), buffer.size());
             return textOf(buffer);
         }},
        {"readBlob", [=](Storage& s) {
             Blob buffer(4);
             s.readBlob(helloId, buffer.data(), buffer.size(), 6);
             return textOf(buffer);
         }},
        {"readBlob empty", [=](Storage& s) { return s.readBlob(helloId, nullptr, 0, 10), std::string("done"); }},
        {"readBlob past the end", [=](Storage& s) {
             // Bytes 8 to 11 are asked of a blob that ends at 10, so the range starts inside and
             // ends outside.
             Blob buffer(4);
             s.readBlob(helloId, buffer.data(), buffer.size(), 8);
             return textOf(buffer);
         }},
        {"blobStreamCreate", [=](Storage& s) {
             *streamId = s.blobStreamCreate(kTableLayout, streamed.size());
             return textOf(streamId->isValid());
         }},
        {"blobStreamWrite", [=](Storage& s) {
             // The second piece starts where the first ended, and together they fill the size
             // given to blobStreamCreate.
             s.blobStreamWrite(*streamId, streamed.data(), 8, 0);
             s.blobStreamWrite(*streamId, streamed.data() + 8, streamed.size() - 8, 8);
             return std::string("done");
         }},
        {"blobStreamClose", [=](Storage& s) { return s.blobStreamClose(*streamId, streamedId), textOf(s.blobIds()); }},
        {"streamed blob", [=](Storage& s) { return textOf(s.blob(streamedId).value_or(blobOf("none"))); }},
        {"blobStreamDelete", [=](Storage& s) {
             // Kept in a local, so the id in `streamId` is not overwritten.
             const UUId other = s.blobStreamCreate(kTableLayout, 5);
             s.blobStreamDelete(other);
             return textOf(s.blobIds());
         }},
        {"createZeroBlob", [=](Storage& s) {
             return textOf(s.createZeroBlob(zeroId, BlobLayout(BlobLayout::DataType::UShort, 2), 8));
         }},
        {"writeBlob", [=](Storage& s) {
             // Four bytes at offset 2 of the eight reserved give 0 0 a b c d 0 0, the content
             // `zeroId` was computed from. Change one and the other must follow before freezeBlob.
             const Blob part = blobOf("abcd");
             return s.writeBlob(zeroId, part.data(), part.size(), 2), std::string("done");
         }},
        {"readBlob unfrozen", [=](Storage& s) {
             Blob buffer(8);
             s.readBlob(zeroId, buffer.data(), buffer.size(), 0);
             return textOf(buffer);
         }},
        {"freezeBlob", [=](Storage& s) { return textOf(s.freezeBlob(zeroId)); }},
        {"readBlob frozen", [=](Storage& s) {
             Blob buffer(8);
             s.readBlob(zeroId, buffer.data(), buffer.size(), 0);
             return hexOf(buffer);
         }},
        {"blobStatistics", [](Storage& s) {
             // The blobs the table leaves are 10, 22 and 8 bytes long: if those are all that is
             // counted, the text is "3 40 8 22".
             const auto statistics = s.blobStatistics();
             return std::to_string(statistics->count()) + " " + std::to_string(statistics->totalSize()) + " " +
                    std::to_string(statistics->minSize()) + " " + std::to_string(statistics->maxSize());
         }},
        {"extendDefinitions inside", [](Storage& s) {
             // Still within the transaction, which the next row commits.
             return s.extendDefinitions(Definitions::make()), std::string("done");
         }},
        {"commit", [](Storage& s) { return s.commit(), std::string("done"); }},
        {"rollback outside", [](Storage& s) { return s.rollback(), std::string("done"); }},
        {"dataVersion", [](Storage& s) { return std::to_string(s.dataVersion() == s.dataVersion()); }},
    };
}

} // namespace KorvidTest
