// What a commit database's file map holds while commits are stored: a
// store's look-ups reach the id index anywhere in the file, whose pages the
// map would keep resident, so stores read without it; a blob's bytes are
// read through it again.
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_CommitStore.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_ValueString.h"

#include "Korvid_TestCommits.h"
#include "Korvid_TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// The bytes of the file resident in this process through its maps.
uint64_t residentOfFile(const std::filesystem::path& path) {
    std::ifstream smaps("/proc/self/smaps");
    const std::string name = std::filesystem::canonical(path).string();
    uint64_t resident = 0;
    bool inFile = false;
    for (std::string line; std::getline(smaps, line);) {
        const bool header = !line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                            line.find('-') < line.find(' ');
        if (header)
            inFile = line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0;
        else if (inFile && line.rfind("Rss:", 0) == 0)
            resident += std::stoull(line.substr(4)) * 1024;
    }
    return resident;
}

} // namespace

TEST(CommitDatabaseMap, StoresKeepNoPagesOfTheFileResidentAndABlobIsReadThroughTheMap) {
    TempFolder folder;
    const auto path = folder / "map.kcdb";
    CommitFixture fixture(CommitDatabase::create(path, ""));
    const auto& storage = fixture.database->commitDatabasing();
    const Blob bytes(uint64_t(1) << 20, 7);
    const BlobId blobId(BlobLayout(), bytes);
    ASSERT_TRUE(storage->createBlob(blobId, BlobLayout(), bytes));
    // Enough commits that their pages are many times what one read maps.
    constexpr int kCommits = 2000;
    constexpr int kPerTransaction = 500;
    const auto store = CommitStore::make();
    store->use(fixture.database);
    for (int i = 0; i < kCommits; ++i) {
        if (i % kPerTransaction == 0)
            storage->beginTransaction(TransactionMode::Deferred);
        store->dispatchSet("update " + std::to_string(i), fixture.texts, fixture.key(uint8_t(1 + i % 64)),
                           ValueString::make(std::to_string(i)));
        if ((i + 1) % kPerTransaction == 0)
            storage->commit();
    }
    // And one more in a transaction of its own.
    store->dispatchSet("last", fixture.texts, fixture.key(1), ValueString::make("last"));
    const uint64_t fileSize = std::filesystem::file_size(path);
    ASSERT_GT(fileSize, bytes.size() + (uint64_t(512) << 10));
    // At most what the system maps around one page read.
    EXPECT_LE(residentOfFile(path), uint64_t(64) << 10) << "of " << fileSize;

    Blob read(bytes.size());
    storage->readBlob(blobId, read.data(), read.size(), 0);
    EXPECT_EQ(read, bytes);
    EXPECT_GE(residentOfFile(path), bytes.size()) << "the blob was not read through the map";
}

} // namespace KORVID_UNITY_ID
