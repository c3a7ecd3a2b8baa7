// The one loop that moves blobs between storages: its pieces, its skips and
// the steps it tells.
#include "Korvid_BlobCopier.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_Definitions.h"
#include "Korvid_Error.h"
#include "Korvid_Stepper.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// Every operation a copy must not use fails the test loudly.
struct UnusedBlobStoring : BlobStoring {
    [[noreturn]] static void unused(const char* name) { throw std::logic_error(std::string("unused: ") + name); }
    void close() override { unused("close"); }
    bool isClosed() override { unused("isClosed"); }
    void beginTransaction(TransactionMode) override { unused("beginTransaction"); }
    void commit() override { unused("commit"); }
    void rollback() override { unused("rollback"); }
    bool inTransaction() override { unused("inTransaction"); }
    int64_t dataVersion() override { unused("dataVersion"); }
    std::filesystem::path path() override { unused("path"); }
    std::string codecName() override { unused("codecName"); }
    UUId uuid() override { unused("uuid"); }
    std::string documentation() override { unused("documentation"); }
    std::shared_ptr<Definitions> definitions() override { unused("definitions"); }
    DefinitionsExtendInfo extendDefinitions(const std::shared_ptr<Definitions>&) override {
        unused("extendDefinitions");
    }
    std::string definitionsHexDigest() override { unused("definitionsHexDigest"); }
    std::shared_ptr<BlobStatistics> blobStatistics() override { unused("blobStatistics"); }
    std::set<BlobId> blobIds() override { unused("blobIds"); }
    std::shared_ptr<BlobInfo> blobInfo(const BlobId&) override { unused("blobInfo"); }
    std::vector<std::shared_ptr<BlobInfo>> blobInfos(const std::set<BlobId>&) override { unused("blobInfos"); }
    std::optional<Blob> blob(const BlobId&) override { unused("blob"); }
    void blobRead(int64_t, uint8_t*, uint64_t) override { unused("blobRead"); }
    bool createBlob(const BlobId&, const BlobLayout&, const Blob&) override { unused("createBlob"); }
    UUId blobStreamCreate(const BlobLayout&, uint64_t) override { unused("blobStreamCreate"); }
    void blobStreamWrite(const UUId&, const uint8_t*, uint64_t, uint64_t) override { unused("blobStreamWrite"); }
    void blobStreamClose(const UUId&, const BlobId&) override { unused("blobStreamClose"); }
    void blobStreamDelete(const UUId&) override { unused("blobStreamDelete"); }
    bool createZeroBlob(const BlobId&, const BlobLayout&, uint64_t) override { unused("createZeroBlob"); }
    void writeBlob(const BlobId&, const uint8_t*, uint64_t, uint64_t) override { unused("writeBlob"); }
    bool freezeBlob(const BlobId&) override { unused("freezeBlob"); }
    void readBlob(const BlobId&, uint8_t*, uint64_t, uint64_t) override { unused("readBlob"); }
};

// A store of blobs that exist only as their infos, and a storage that
// records what it is asked, to follow BlobCopier's pieces.
struct FakeSource : UnusedBlobStoring {
    std::map<BlobId, uint64_t> sizes;
    // The transactions the copy holds on it: its pieces are read in one.
    bool open = false;
    std::vector<std::string> transactions;
    bool inTransaction() override { return open; }
    void beginTransaction(TransactionMode mode) override {
        transactions.push_back(mode == TransactionMode::Deferred ? "begin" : "begin other");
        open = true;
    }
    void commit() override {
        transactions.push_back("commit");
        open = false;
    }
    void rollback() override {
        transactions.push_back("rollback");
        open = false;
    }
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& id) override {
        const auto found = sizes.find(id);
        return found == sizes.end() ? nullptr : BlobInfo::make(id, BlobLayout(), found->second, false, 1);
    }
    void readBlob(const BlobId&, uint8_t* buffer, uint64_t size, uint64_t offset) override {
        std::fill(buffer, buffer + size, static_cast<uint8_t>(offset % 251));
    }
};

struct FakeWriter : UnusedBlobStoring {
    std::set<BlobId> frozen;
    // Reserved, not frozen: a reservation is refused again.
    std::set<BlobId> reserved;
    std::vector<std::string> calls;
    bool createZeroBlob(const BlobId& id, const BlobLayout&, uint64_t size) override {
        calls.push_back("reserve " + std::to_string(size));
        return !frozen.count(id) && reserved.insert(id).second;
    }
    std::shared_ptr<BlobInfo> blobInfo(const BlobId& id) override {
        return frozen.count(id) ? BlobInfo::make(id, BlobLayout(), 0, false, 1) : nullptr;
    }
    void writeBlob(const BlobId&, const uint8_t* bytes, uint64_t size, uint64_t offset) override {
        calls.push_back("write " + std::to_string(offset) + "+" + std::to_string(size) + " " +
                        std::to_string(bytes[size - 1]));
    }
    bool freezeBlob(const BlobId& id) override {
        calls.push_back("freeze");
        frozen.insert(id);
        return true;
    }
};

} // namespace

TEST(BlobCopier, PiecesOfAtMostOneBuffer) {
    constexpr uint64_t piece = BlobCopier::pieceSize;
    const BlobId big(KorvidTest::sequence20(1)), empty(KorvidTest::sequence20(2)), unknown(KorvidTest::sequence20(3)),
        held(KorvidTest::sequence20(4));
    FakeSource source;
    source.sizes = {{big, 2 * piece + 5}, {empty, 0}, {held, 10}};
    FakeWriter writer;
    writer.frozen.insert(held);
    auto stepper = Stepper::make(4, nullptr);
    EXPECT_EQ(BlobCopier::copy(source, writer, {big, empty, unknown, held}, *stepper), 2u);
    EXPECT_EQ(writer.calls, (std::vector<std::string>{
                                "reserve " + std::to_string(2 * piece + 5),
                                "write 0+" + std::to_string(piece) + " 0",
                                "write " + std::to_string(piece) + "+" + std::to_string(piece) + " " +
                                    std::to_string(piece % 251),
                                "write " + std::to_string(2 * piece) + "+5 " + std::to_string(2 * piece % 251),
                                "freeze",
                                "reserve 0",
                                "freeze",
                            }));
    // One read transaction for each blob copied, none for the one held.
    EXPECT_EQ(source.transactions, (std::vector<std::string>{"begin", "commit", "begin", "commit"}));
    // Within the caller's transaction, none of the copy's own.
    FakeWriter again;
    source.transactions.clear();
    source.open = true;
    EXPECT_EQ(BlobCopier::copy(source, again, {empty}, *Stepper::make(1, nullptr)), 1u);
    EXPECT_EQ(source.transactions, std::vector<std::string>{});
}

// A source whose rows hold fewer bytes than its size claims (its reads of
// bytes past `held` fail, as a damaged file's do) has the copy refused
// before the writer reserves anything: a row shorter than the first piece,
// and rows ending past the first piece but short of the size.
TEST(BlobCopier, ASourceShortOfItsSizeIsRefusedBeforeTheReservation) {
    struct ShortSource : FakeSource {
        uint64_t held = 0;
        void readBlob(const BlobId& id, uint8_t* buffer, uint64_t size, uint64_t offset) override {
            if (offset + size > held)
                throw std::runtime_error("short rows");
            FakeSource::readBlob(id, buffer, size, offset);
        }
    };
    const BlobId id(KorvidTest::sequence20(9));
    const uint64_t claimed = 100;
    for (const uint64_t held : {uint64_t(5), uint64_t(40), uint64_t(99)}) {
        SCOPED_TRACE(held);
        ShortSource source;
        source.sizes = {{id, claimed}};
        source.held = held;
        FakeWriter writer;
        const auto info = source.blobInfo(id);
        EXPECT_THROW(BlobCopier::copyOne(source, *info, writer, 32, {}), std::runtime_error);
        EXPECT_EQ(writer.calls, std::vector<std::string>{});
        EXPECT_EQ(source.transactions, (std::vector<std::string>{"begin", "rollback"}));
    }
}

// One blob of 10 bytes through a buffer of the given limit, into a writer
// that holds nothing of it, a reservation a failed copy left, or the frozen
// blob: the steps told, in order, and whether it was copied.
TEST(BlobCopier, OneBlobTellsItsSteps) {
    const BlobId id(KorvidTest::sequence20(7));
    const auto info = BlobInfo::make(id, BlobLayout(), 10, false, 1);
    const struct {
        const char* name;
        uint64_t limit;
        bool reserved;
        bool frozen;
        bool copied;
        std::vector<std::string> steps;
    } cases[] = {
        {"fresh, in pieces of 4", 4, false, false, true,
         {"reserved 10", "written 4 at 0", "written 4 at 4", "written 2 at 8", "frozen 10"}},
        {"fresh, a buffer larger than the blob", 64, false, false, true,
         {"reserved 10", "written 10 at 0", "frozen 10"}},
        {"a reservation left over is filled", 5, true, false, true, {"written 5 at 0", "written 5 at 5", "frozen 10"}},
        {"frozen there already", 4, false, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSource source;
        source.sizes = {{id, 10}};
        FakeWriter writer;
        if (c.reserved)
            writer.reserved.insert(id);
        if (c.frozen)
            writer.frozen.insert(id);
        std::vector<std::string> steps;
        const bool copied = BlobCopier::copyOne(
            source, *info, writer, c.limit, [&](BlobCopier::Step step, uint64_t size, uint64_t offset) {
                switch (step) {
                case BlobCopier::Step::Reserved:
                    steps.push_back("reserved " + std::to_string(size));
                    break;
                case BlobCopier::Step::Written:
                    steps.push_back("written " + std::to_string(size) + " at " + std::to_string(offset));
                    break;
                case BlobCopier::Step::Frozen:
                    steps.push_back("frozen " + std::to_string(size));
                    break;
                }
            });
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(writer.frozen.count(id), 1u);
    }
}

// A checked copy of a blob of several pieces keeps them aside until they
// are whole: a source that fails midway, or a temporary folder that takes
// no file, fails the copy before the writer is asked for anything.
TEST(BlobCopier, ACheckedCopyAsksTheWriterNothingBeforeTheBlobIsWhole) {
    struct FailingSource : FakeSource {
        void readBlob(const BlobId& id, uint8_t* buffer, uint64_t size, uint64_t offset) override {
            if (offset == 64)
                throw std::runtime_error("the source hung up");
            FakeSource::readBlob(id, buffer, size, offset);
        }
    };
    const BlobId id(KorvidTest::sequence20(9));
    KorvidTest::TempFolder folder;
    const char* was = std::getenv("TMPDIR");
    const std::string kept = was != nullptr ? was : "";
    const struct {
        std::string name;
        bool failingSource;
        std::string temporaryFolder; // "" for the system's
        std::string error;
    } cases[] = {
        {"the source fails midway", true, "", "the source hung up"},
        {"no temporary folder", false, (folder / "missing").string(),
         "Korvid.BlobCopier GeneralErrors 1 the function mkostemp failed with error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.temporaryFolder.empty())
            ::setenv("TMPDIR", c.temporaryFolder.c_str(), 1);
        FailingSource failing;
        FakeSource plain;
        FakeSource& source = c.failingSource ? failing : plain;
        source.sizes = {{id, 100}};
        FakeWriter writer;
        std::string error;
        try {
            BlobCopier::copyOneChecked(source, *source.blobInfo(id), writer, 32, {});
        } catch (const Error& e) {
            error = e.component() + " " + e.domain() + " " + std::to_string(e.code()) + " " + e.message();
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (was != nullptr)
            ::setenv("TMPDIR", kept.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(writer.calls, std::vector<std::string>{});
        // A sync's source is never held for the transfer.
        EXPECT_EQ(source.transactions, std::vector<std::string>{});
    }
}

} // namespace KORVID_UNITY_ID
