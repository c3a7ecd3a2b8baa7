// The storage layer's interface as a program written against it sees it:
// each member's type is pinned, so a refactor that moves or re-types one
// fails to compile here. The tables are objects over a borrowed connection,
// which their constructor takes; their operations take the rest.
#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitId.h"
#include "Korvid_Database.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_UUId.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

// The facade's remote factories, declared here and built by the remote layer.
static_assert(std::is_same_v<decltype(&Database::connect),
                             std::shared_ptr<Database> (*)(const std::string&, const std::string&, const std::string&)>);
static_assert(std::is_same_v<decltype(&Database::connectLocal),
                             std::shared_ptr<Database> (*)(const std::string&, const std::string&)>);
static_assert(std::is_same_v<decltype(&Database::databases),
                             std::vector<std::string> (*)(const std::string&, const std::string&)>);
static_assert(std::is_same_v<decltype(&Database::databasesLocal), std::vector<std::string> (*)(const std::string&)>);

// The KTL front end's database factory, built by this layer.
static_assert(std::is_same_v<decltype(&KTLHelper::createDatabase),
                             std::shared_ptr<Database> (*)(const std::string&, const std::shared_ptr<KTLDefinitions>&,
                                                           const std::string&)>);

static_assert(std::is_constructible_v<SQLiteTableMetadata, SQLite&>);
static_assert(std::is_same_v<decltype(&SQLiteTableMetadata::createTable), void (SQLiteTableMetadata::*)()>);
static_assert(std::is_same_v<decltype(&SQLiteTableMetadata::ids), std::set<std::string> (SQLiteTableMetadata::*)()>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableMetadata::has), bool (SQLiteTableMetadata::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableMetadata::get),
                             std::optional<Blob> (SQLiteTableMetadata::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableMetadata::set),
                             void (SQLiteTableMetadata::*)(const std::string&, const Blob&)>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableMetadata::del), void (SQLiteTableMetadata::*)(const std::string&)>);

using AttachmentKey = SQLiteTableAttachment::Key;
static_assert(std::is_same_v<AttachmentKey, std::pair<UUId, UUId>>);
static_assert(std::is_constructible_v<SQLiteTableAttachment, SQLite&>);
static_assert(std::is_same_v<decltype(&SQLiteTableAttachment::createTable), void (SQLiteTableAttachment::*)()>);
static_assert(std::is_same_v<decltype(&SQLiteTableAttachment::hasTables), bool (SQLiteTableAttachment::*)()>);
static_assert(std::is_same_v<decltype(&SQLiteTableAttachment::keys),
                             std::vector<AttachmentKey> (SQLiteTableAttachment::*)(const UUId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableAttachment::has),
                             bool (SQLiteTableAttachment::*)(const UUId&, const AttachmentKey&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableAttachment::get),
                             std::optional<Blob> (SQLiteTableAttachment::*)(const UUId&, const AttachmentKey&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableAttachment::set),
                             bool (SQLiteTableAttachment::*)(const UUId&, const AttachmentKey&, const Blob&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableAttachment::del),
                             bool (SQLiteTableAttachment::*)(const UUId&, const AttachmentKey&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableAttachment::rowId),
                             std::optional<int64_t> (SQLiteTableAttachment::*)(const UUId&, const AttachmentKey&)>);

static_assert(std::is_constructible_v<SQLiteTableCommit, SQLite&>);
static_assert(std::is_same_v<decltype(&SQLiteTableCommit::createTable), void (SQLiteTableCommit::*)()>);
static_assert(std::is_same_v<decltype(&SQLiteTableCommit::hasTables), bool (SQLiteTableCommit::*)()>);
static_assert(std::is_same_v<decltype(&SQLiteTableCommit::createCommitData),
                             bool (SQLiteTableCommit::*)(const std::shared_ptr<CommitData>&)>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableCommit::commitExists), bool (SQLiteTableCommit::*)(const CommitId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableCommit::commitHeader),
                             std::shared_ptr<CommitHeader> (SQLiteTableCommit::*)(const CommitId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableCommit::commitData),
                             std::shared_ptr<CommitData> (SQLiteTableCommit::*)(const CommitId&)>);
// commitDatas: of the given ids, and of every row.
// An overload is picked by its exact type: a cast that compiles pins it.
using CommitDatasOf = std::vector<std::shared_ptr<CommitData>> (SQLiteTableCommit::*)(const std::set<CommitId>&);
using CommitDatasAll = std::vector<std::shared_ptr<CommitData>> (SQLiteTableCommit::*)();
using CommitIdsAll = std::set<CommitId> (SQLiteTableCommit::*)();
static_assert(std::is_same_v<decltype(static_cast<CommitDatasOf>(&SQLiteTableCommit::commitDatas)), CommitDatasOf>);
static_assert(std::is_same_v<decltype(static_cast<CommitDatasAll>(&SQLiteTableCommit::commitDatas)), CommitDatasAll>);
static_assert(std::is_same_v<decltype(static_cast<CommitIdsAll>(&SQLiteTableCommit::commitIds)), CommitIdsAll>);
static_assert(std::is_same_v<decltype(&SQLiteTableCommit::childrenCommitIds),
                             std::set<CommitId> (SQLiteTableCommit::*)(const CommitId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableCommit::nephewCommitIds),
                             std::set<CommitId> (SQLiteTableCommit::*)(const CommitId&)>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableCommit::headCommitIds), std::set<CommitId> (SQLiteTableCommit::*)()>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableCommit::firstCommitId), std::optional<CommitId> (SQLiteTableCommit::*)()>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableCommit::lastCommitId), std::optional<CommitId> (SQLiteTableCommit::*)()>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableCommit::deleteCommit), void (SQLiteTableCommit::*)(const CommitId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableCommit::resetCommits), void (SQLiteTableCommit::*)()>);

static_assert(std::is_constructible_v<SQLiteTableBlob, SQLite&>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::createTable), void (SQLiteTableBlob::*)()>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::create),
                             bool (SQLiteTableBlob::*)(const BlobId&, const BlobLayout&, const Blob&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::creates),
                             std::set<BlobId> (SQLiteTableBlob::*)(const std::vector<std::shared_ptr<BlobData>>&)>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableBlob::get), std::optional<Blob> (SQLiteTableBlob::*)(const BlobId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::blobRead),
                             void (SQLiteTableBlob::*)(int64_t, uint8_t*, uint64_t)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::datas),
                             std::vector<std::shared_ptr<BlobData>> (SQLiteTableBlob::*)(const std::set<BlobId>&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::ids), std::set<BlobId> (SQLiteTableBlob::*)()>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::info),
                             std::shared_ptr<BlobInfo> (SQLiteTableBlob::*)(const BlobId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::infos),
                             std::vector<std::shared_ptr<BlobInfo>> (SQLiteTableBlob::*)(const std::set<BlobId>&)>);
static_assert(
    std::is_same_v<decltype(&SQLiteTableBlob::statistics), std::shared_ptr<BlobStatistics> (SQLiteTableBlob::*)()>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::del), bool (SQLiteTableBlob::*)(const BlobId&)>);
// Ranges and streams.
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::createZero),
                             bool (SQLiteTableBlob::*)(const BlobId&, const BlobLayout&, uint64_t)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::write),
                             void (SQLiteTableBlob::*)(const BlobId&, const uint8_t*, uint64_t, uint64_t)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::read),
                             void (SQLiteTableBlob::*)(const BlobId&, uint8_t*, uint64_t, uint64_t)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::freeze), bool (SQLiteTableBlob::*)(const BlobId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::streamCreate),
                             UUId (SQLiteTableBlob::*)(const BlobLayout&, uint64_t)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::streamWrite),
                             void (SQLiteTableBlob::*)(const UUId&, const uint8_t*, uint64_t, uint64_t)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::streamClose),
                             void (SQLiteTableBlob::*)(const UUId&, const BlobId&)>);
static_assert(std::is_same_v<decltype(&SQLiteTableBlob::streamDelete), void (SQLiteTableBlob::*)(const UUId&)>);

// The members built by other layers are defined in what a program links.
TEST(StorageInterface, TheFactoriesBuiltElsewhereAreLinked) {
    const std::vector<const void*> members = {
        reinterpret_cast<const void*>(&Database::connect),
        reinterpret_cast<const void*>(&Database::connectLocal),
        reinterpret_cast<const void*>(&Database::databases),
        reinterpret_cast<const void*>(&Database::databasesLocal),
        reinterpret_cast<const void*>(&KTLHelper::createDatabase),
    };
    for (const void* member : members)
        EXPECT_NE(member, nullptr);
}

} // namespace KORVID_UNITY_ID
