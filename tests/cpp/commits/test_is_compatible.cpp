// Whether a path holds a database of each kind: an answer for anything at
// the path, never a failure, and nothing created.
#include "Korvid_CommitDatabase.h"
#include "Korvid_Database.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::TempFolder;

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A database of the kind made by `make`, cut to its first `size` bytes.
void truncated(const std::filesystem::path& path, std::uintmax_t size,
               const std::function<void(const std::filesystem::path&)>& make) {
    make(path);
    std::filesystem::resize_file(path, size);
}

void makeFlat(const std::filesystem::path& path) { Database::create(path, "")->close(); }
void makeCommits(const std::filesystem::path& path) { CommitDatabase::create(path, "")->close(); }

} // namespace

TEST(IsCompatible, AnswersForAnythingAtThePath) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        bool flat;
        bool commits;
    };
    const std::vector<Case> cases = {
        {"missing path", [](const auto&) {}, false, false},
        {"folder", [](const auto& path) { std::filesystem::create_directory(path); }, false, false},
        {"empty file", [](const auto& path) { writeFile(path, ""); }, false, false},
        {"text file", [](const auto& path) { writeFile(path, "not a database at all\n"); }, false, false},
        {"zero-filled file", [](const auto& path) { writeFile(path, std::string(8192, '\0')); }, false, false},
        {"SQLite header only", [](const auto& path) { truncated(path, 16, makeFlat); }, false, false},
        {"flat database cut in its first page", [](const auto& path) { truncated(path, 1024, makeFlat); }, false,
         false},
        {"commit database cut in its first page", [](const auto& path) { truncated(path, 1024, makeCommits); },
         false, false},
        {"flat database", makeFlat, true, false},
        {"commit database", makeCommits, false, true},
    };
    TempFolder folder;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / ("case" + std::to_string(++n) + ".db");
        c.make(path);
        const bool existed = std::filesystem::exists(path);
        bool flat = !c.flat, commits = !c.commits;
        EXPECT_NO_THROW(flat = Database::isCompatible(path));
        EXPECT_NO_THROW(commits = CommitDatabase::isCompatible(path));
        EXPECT_EQ(flat, c.flat);
        EXPECT_EQ(commits, c.commits);
        EXPECT_EQ(std::filesystem::exists(path), existed);
    }
}

} // namespace KORVID_UNITY_ID
