// The storage layer's interface as a program written against it sees it:
// each member's type is pinned, so a refactor that moves or re-types one
// fails to compile here. The tables and SQLiteHelper have no instances:
// static functions whose first argument is the shared connection.
#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitId.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_Definitions.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_SQLiteBlob.h"
#include "Korvid_SQLiteHelper.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableAttachmentErrors.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableCommitErrors.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_SQLiteTableMetadataErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_UUId.h"

#include "test_member_pin_support.h"
#include "test_storage_operation_pins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

using Connection = const std::shared_ptr<SQLite>&;

// The shared storage operations: each one virtual in BlobStoring (an
// override of one that is not fails to compile), readBlobBytes not pure (a
// storage that overrides all the others is not abstract), and each declared
// by the SQLite flat database itself.
#define KORVID_TEST_OVERRIDE(Result, name, Parameters) Result name Parameters override;
// Expands to nothing. The operation list takes two macros, one for each of its groups, so passing
// this one as the first or second argument decides which group a struct leaves inherited.
#define KORVID_TEST_LEFT_OUT(Result, name, Parameters)
// Overrides the list's first group and inherits the second. The overrides are declared without
// bodies, which is enough because the struct is only examined by type traits; constructing one
// would need definitions at link time.
struct AllButTheDefaulted : BlobStoring {
    KORVID_TEST_STORAGE_OPERATIONS(KORVID_TEST_OVERRIDE, KORVID_TEST_LEFT_OUT)
};
// Swaps the two macros, so here the second group is overridden on top of the first. Between the
// two structs, the operations of both groups have to match a virtual of BlobStoring in name,
// parameters, constness and return type.
struct TheDefaulted final : AllButTheDefaulted {
    KORVID_TEST_STORAGE_OPERATIONS(KORVID_TEST_LEFT_OUT, KORVID_TEST_OVERRIDE)
};
#undef KORVID_TEST_OVERRIDE
#undef KORVID_TEST_LEFT_OUT
// Holds as long as at least one operation is pure. It gives the next assertion its meaning: the
// overrides above are what turns an abstract type into a concrete one.
static_assert(std::is_abstract_v<BlobStoring>);
// Fails if an operation of the second group becomes pure, and also if BlobStoring gains a pure
// virtual that the operation list does not name. A new pure operation therefore has to be added to
// the list too.
static_assert(!std::is_abstract_v<AllButTheDefaulted>);
static_assert(declaresStorageOperations<BlobStoring>());
static_assert(declaresStorageOperations<DatabaseSQLite>());

// The facade's remote factories, declared here and built by the remote layer.
KORVID_PIN(std::shared_ptr<Database> (*)(const std::string&, const std::string&, const std::string&),
           &Database::connect);
// One parameter fewer than connect. The parameters share one type, so the pin catches a change in
// their number but not a change in their order.
KORVID_PIN(std::shared_ptr<Database> (*)(const std::string&, const std::string&), &Database::connectLocal);
KORVID_PIN(std::vector<std::string> (*)(const std::string&, const std::string&), &Database::databases);
KORVID_PIN(std::vector<std::string> (*)(const std::string&), &Database::databasesLocal);

// The KTL front end's database factory, built by this layer.
KORVID_PIN(std::shared_ptr<Database> (*)(const std::string&, const std::shared_ptr<KTLDefinitions>&,
                                         const std::string&),
           &KTLHelper::createDatabase);

// No instances.
static_assert(!std::is_default_constructible_v<SQLiteTableMetadata>);
// The trait asks from outside the class, so a deleted constructor and a private one both count as
// not constructible. It covers construction without arguments only.
static_assert(!std::is_default_constructible_v<SQLiteTableAttachment>);
static_assert(!std::is_default_constructible_v<SQLiteTableCommit>);
static_assert(!std::is_default_constructible_v<SQLiteTableBlob>);
static_assert(!std::is_default_constructible_v<SQLiteHelper>);

// A static member function has an ordinary function pointer type, hence (*) and not
// (SQLiteTableMetadata::*). Making one of these an instance method breaks its pin even if its
// parameters stay the same.
KORVID_PIN(void (*)(Connection), &SQLiteTableMetadata::createTable);
KORVID_PIN(std::set<std::string> (*)(Connection), &SQLiteTableMetadata::ids);
KORVID_PIN(bool (*)(Connection, const std::string&), &SQLiteTableMetadata::has);
// The optional keeps an absent entry apart from an entry whose Blob is empty; returning a plain
// Blob would merge the two.
KORVID_PIN(std::optional<Blob> (*)(Connection, const std::string&), &SQLiteTableMetadata::get);
// Both set and del return nothing here, whereas the attachment table's set and del return a bool.
// Code moved from one table to the other cannot assume the same result.
KORVID_PIN(void (*)(Connection, const std::string&, const Blob&), &SQLiteTableMetadata::set);
KORVID_PIN(void (*)(Connection, const std::string&), &SQLiteTableMetadata::del);

using Codec = std::shared_ptr<StreamCodecInstancing>;
// Default arguments are not part of a function's type, so adding or changing a default for the
// bool would pass this pin unnoticed.
KORVID_PIN(std::shared_ptr<SQLite> (*)(const std::filesystem::path&, bool), &SQLiteHelper::open);
KORVID_PIN(void (*)(Connection, const std::shared_ptr<Definitions>&, const std::string&, const Codec&),
           &SQLiteHelper::writeMetadata);
KORVID_PIN(void (*)(Connection, const Codec&, const std::shared_ptr<Definitions>&), &SQLiteHelper::writeDefinitions);
KORVID_PIN(void (*)(Connection), &SQLiteHelper::writeVersion);
// Returns a plain Blob where SQLiteTableMetadata::get returns an optional, so the result type
// itself has no way to say that the entry is absent.
KORVID_PIN(Blob (*)(Connection, const std::string&), &SQLiteHelper::checkMetadata);
KORVID_PIN(std::string (*)(Connection), &SQLiteHelper::codecName);
KORVID_PIN(std::string (*)(Connection), &SQLiteHelper::definitionsHexDigest);
KORVID_PIN(std::string (*)(Connection), &SQLiteHelper::documentation);
KORVID_PIN(std::string (*)(Connection), &SQLiteHelper::version);
KORVID_PIN(UUId (*)(Connection), &SQLiteHelper::uuid);
KORVID_PIN(void (*)(Connection, const std::string&, const std::string&), &SQLiteHelper::checkVersion);
KORVID_PIN(Codec (*)(Connection), &SQLiteHelper::codec);
KORVID_PIN(std::shared_ptr<Definitions> (*)(Connection), &SQLiteHelper::definitions);

using AttachmentKey = SQLiteTableAttachment::Key;
// Both halves of the key have the same type, so a pair built in the wrong order still compiles.
// Only its value shows the mistake, not its type.
static_assert(std::is_same_v<AttachmentKey, std::pair<UUId, UUId>>);
KORVID_PIN(void (*)(Connection), &SQLiteTableAttachment::createTable);
KORVID_PIN(bool (*)(Connection), &SQLiteTableAttachment::hasTables);
KORVID_PIN(std::vector<AttachmentKey> (*)(Connection, const UUId&), &SQLiteTableAttachment::keys);
// The key is passed next to a further UUId, not in place of it: the same three arguments address
// an entry in has, get, del and rowId, and set adds the Blob after them.
KORVID_PIN(bool (*)(Connection, const UUId&, const AttachmentKey&), &SQLiteTableAttachment::has);
KORVID_PIN(std::optional<Blob> (*)(Connection, const UUId&, const AttachmentKey&), &SQLiteTableAttachment::get);
KORVID_PIN(bool (*)(Connection, const UUId&, const AttachmentKey&, const Blob&), &SQLiteTableAttachment::set);
KORVID_PIN(bool (*)(Connection, const UUId&, const AttachmentKey&), &SQLiteTableAttachment::del);
KORVID_PIN(std::optional<int64_t> (*)(Connection, const UUId&, const AttachmentKey&), &SQLiteTableAttachment::rowId);

using CommitDatas = std::vector<std::shared_ptr<CommitData>>;
KORVID_PIN(void (*)(Connection), &SQLiteTableCommit::createTable);
KORVID_PIN(bool (*)(Connection), &SQLiteTableCommit::hasTables);
// Takes the same pointer type that commitData returns, so a commit read through one connection can
// be handed to another without conversion.
KORVID_PIN(bool (*)(Connection, const std::shared_ptr<CommitData>&), &SQLiteTableCommit::createCommitData);
KORVID_PIN(bool (*)(Connection, const CommitId&), &SQLiteTableCommit::commitExists);
KORVID_PIN(std::shared_ptr<CommitHeader> (*)(Connection, const CommitId&), &SQLiteTableCommit::commitHeader);
KORVID_PIN(std::shared_ptr<CommitData> (*)(Connection, const CommitId&), &SQLiteTableCommit::commitData);
// commitDatas: of the given ids, and of every row.
KORVID_PIN(CommitDatas (*)(Connection, const std::set<CommitId>&), &SQLiteTableCommit::commitDatas);
// The name is overloaded, so its address alone would be ambiguous. The pointer type on the left
// picks the overload, and removing either one fails to compile.
KORVID_PIN(CommitDatas (*)(Connection), &SQLiteTableCommit::commitDatas);
// Returning a std::set means the ids come back without duplicates and in CommitId's own ordering,
// not in the order in which rows were inserted.
KORVID_PIN(std::set<CommitId> (*)(Connection), &SQLiteTableCommit::commitIds);
KORVID_PIN(std::set<CommitId> (*)(Connection, const CommitId&), &SQLiteTableCommit::childrenCommitIds);
KORVID_PIN(std::set<CommitId> (*)(Connection, const CommitId&), &SQLiteTableCommit::nephewCommitIds);
KORVID_PIN(std::set<CommitId> (*)(Connection), &SQLiteTableCommit::headCommitIds);
// The optional leaves room for a table that holds no commit. The set-returning queries above need
// none, since an empty set already says so.
KORVID_PIN(std::optional<CommitId> (*)(Connection), &SQLiteTableCommit::firstCommitId);
KORVID_PIN(std::optional<CommitId> (*)(Connection), &SQLiteTableCommit::lastCommitId);
KORVID_PIN(void (*)(Connection, const CommitId&), &SQLiteTableCommit::deleteCommit);
KORVID_PIN(void (*)(Connection), &SQLiteTableCommit::resetCommits);

KORVID_PIN(void (*)(Connection), &SQLiteTableBlob::createTable);
KORVID_PIN(bool (*)(Connection, const BlobId&, const BlobLayout&, const Blob&), &SQLiteTableBlob::create);
// The argument has the type that datas returns, so blobs fetched from one database can be passed
// on as they are. The result is a set of ids, not one flag per blob.
KORVID_PIN(std::set<BlobId> (*)(Connection, const std::vector<std::shared_ptr<BlobData>>&), &SQLiteTableBlob::creates);
KORVID_PIN(std::optional<Blob> (*)(Connection, const BlobId&), &SQLiteTableBlob::get);
// The raw pointer carries no length, so the caller must supply a buffer at least as large as the
// uint64_t it passes.
KORVID_PIN(void (*)(Connection, int64_t, uint8_t*, uint64_t), &SQLiteTableBlob::blobRead);
KORVID_PIN(std::vector<std::shared_ptr<BlobData>> (*)(Connection, const std::set<BlobId>&), &SQLiteTableBlob::datas);
KORVID_PIN(std::set<BlobId> (*)(Connection), &SQLiteTableBlob::ids);
KORVID_PIN(std::shared_ptr<BlobInfo> (*)(Connection, const BlobId&), &SQLiteTableBlob::info);
KORVID_PIN(std::vector<std::shared_ptr<BlobInfo>> (*)(Connection, const std::set<BlobId>&), &SQLiteTableBlob::infos);
KORVID_PIN(std::shared_ptr<BlobStatistics> (*)(Connection), &SQLiteTableBlob::statistics);
KORVID_PIN(bool (*)(Connection, const BlobId&), &SQLiteTableBlob::del);
// Ranges and streams.
KORVID_PIN(bool (*)(Connection, const BlobId&, const BlobLayout&, uint64_t), &SQLiteTableBlob::createZero);
// The last two parameters have the same type. Exchanging their meaning would not break this pin,
// although callers would then address the wrong range.
KORVID_PIN(void (*)(Connection, const BlobId&, const uint8_t*, uint64_t, uint64_t), &SQLiteTableBlob::write);
KORVID_PIN(void (*)(Connection, const BlobId&, uint8_t*, uint64_t, uint64_t), &SQLiteTableBlob::read);
KORVID_PIN(bool (*)(Connection, const BlobId&), &SQLiteTableBlob::freeze);
// The UUId returned here is the type by which streamWrite, streamClose and streamDelete name a
// stream. A BlobId enters only in streamClose, so a stream can be filled before its blob id is
// known.
KORVID_PIN(UUId (*)(Connection, const BlobLayout&, uint64_t), &SQLiteTableBlob::streamCreate);
KORVID_PIN(void (*)(Connection, const UUId&, const uint8_t*, uint64_t, uint64_t), &SQLiteTableBlob::streamWrite);
KORVID_PIN(void (*)(Connection, const UUId&, const BlobId&), &SQLiteTableBlob::streamClose);
KORVID_PIN(void (*)(Connection, const UUId&), &SQLiteTableBlob::streamDelete);

// The tables' own raisers and checks.
using Text = const std::string&;
// The raisers return the Error by value, which leaves the throw to the caller. The check functions
// below return void, so a refusal cannot come back from them as a result.
KORVID_PIN(Error (*)(Text, Text), &SQLiteTableMetadataErrors::metadataMissing);
KORVID_PIN(Error (*)(Text, Text, const std::filesystem::path&), &SQLiteTableAttachmentErrors::schemaNotCompatible);
KORVID_PIN(Error (*)(Text, Text, const std::filesystem::path&), &SQLiteTableCommitErrors::schemaNotCompatible);
KORVID_PIN(void (*)(Text, Text, const BlobId&), &SQLiteTableBlobErrors::checkBlobId);
// Takes the value unsigned, while SQLite's integers are signed 64-bit: 2^63 - 1 is the largest
// value that fits, and 2^63 would turn negative if it were simply cast.
KORVID_PIN(void (*)(Text, Text, Text, uint64_t), &SQLiteTableBlobErrors::checkInt64);

// The connection's handle test, which every table operation runs first.
KORVID_PIN(sqlite3* (SQLite::*)(const std::string&, const std::string&) const, &SQLite::checkHandle);

// The statement's readers and binds.
using S = SQLiteStatement;
// The trailing const belongs to the type, so a reader that loses it no longer matches its pin. The
// binds and the methods that drive the statement are pinned without it.
KORVID_PIN(int32_t (S::*)(int) const, &S::columnInt32);
KORVID_PIN(int64_t (S::*)(int) const, &S::columnInt64);
KORVID_PIN(double (S::*)(int) const, &S::columnDouble);
KORVID_PIN(std::string (S::*)(int) const, &S::columnText);
KORVID_PIN(BlobId (S::*)(int) const, &S::columnBlobId);
KORVID_PIN(CommitId (S::*)(int) const, &S::columnCommitId);
KORVID_PIN(UUId (S::*)(int) const, &S::columnUUId);
KORVID_PIN(BlobLayout (S::*)(int) const, &S::columnBlobLayout);
KORVID_PIN(void (S::*)(const std::string&), &S::prepare);
KORVID_PIN(bool (S::*)(), &S::step);
KORVID_PIN(void (S::*)(), &S::reset);
KORVID_PIN(void (S::*)(), &S::finalize);
KORVID_PIN(void (S::*)(int, int32_t), &S::bindInt32);
KORVID_PIN(void (S::*)(int, int64_t), &S::bindInt64);
KORVID_PIN(void (S::*)(int, double), &S::bindDouble);
KORVID_PIN(void (S::*)(int, const std::string&), &S::bindText);
// bindText is one name over five value types. With an explicit pin for each, dropping the UUId
// overload, for example, fails here and cannot be hidden by a conversion at some call site.
KORVID_PIN(void (S::*)(int, const CommitId&), &S::bindText);
KORVID_PIN(void (S::*)(int, const UUId&), &S::bindText);
KORVID_PIN(void (S::*)(int, const BlobId&), &S::bindText);
KORVID_PIN(void (S::*)(int, const BlobLayout&), &S::bindText);
// A 64-bit length, unlike the 32-bit sizes of the blob handle below.
KORVID_PIN(void (S::*)(int, uint64_t), &S::bindZeroBlob);
KORVID_PIN(std::string (S::*)() const, &S::errorMessage);

// The blob handle.
KORVID_PIN(void (SQLiteBlob::*)(const std::string&, const std::string&, int64_t, int32_t), &SQLiteBlob::open);
// SQLite's incremental blob calls count in int, so sizes and offsets on the handle are 32-bit,
// while the blob table's read and write take uint64_t. A change to either side has to keep the
// narrowing between them within range.
KORVID_PIN(int32_t (SQLiteBlob::*)() const, &SQLiteBlob::bytes);
KORVID_PIN(void (SQLiteBlob::*)(const void*, int32_t, int32_t), &SQLiteBlob::write);
KORVID_PIN(void (SQLiteBlob::*)(void*, int32_t, int32_t), &SQLiteBlob::read);
KORVID_PIN(void (SQLiteBlob::*)(), &SQLiteBlob::close);

// The members built by other layers are defined in what a program links.
TEST(StorageInterface, TheFactoriesBuiltElsewhereAreLinked) {
    // Storing the addresses at run time makes the linker look for a definition of each one; a
    // declaration is enough for the pins above. The casts are needed because the functions have
    // different types.
    const std::vector<const void*> members = {
        reinterpret_cast<const void*>(&Database::connect),
        reinterpret_cast<const void*>(&Database::connectLocal),
        reinterpret_cast<const void*>(&Database::databases),
        reinterpret_cast<const void*>(&Database::databasesLocal),
        reinterpret_cast<const void*>(&KTLHelper::createDatabase),
    };
    // A function's address is never null, so these expectations hold once the program links. A
    // lost definition shows up as a link error, not as a failed expectation.
    for (const void* member : members)
        EXPECT_NE(member, nullptr);
}

} // namespace KORVID_UNITY_ID
