// Whether a path holds a database of each kind. The commit database answers
// for anything at the path; the flat one answers false where nothing is and
// fails as its open does on what SQLite cannot read. Neither waits, and
// nothing is created.
#include "Korvid_CommitDatabase.h"
#include "Korvid_Database.h"
#include "Korvid_Error.h"

#include "Korvid_TestDatabase.h"
#include "Korvid_TestStorage.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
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

// A UNIX socket bound at the path, left open until the end of the test.
void bindSocket(const std::filesystem::path& path, std::vector<int>& sockets) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockets.push_back(fd);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

// What a check answers, or the error it raises.
std::string answerOf(const std::function<bool()>& check) {
    try {
        return check() ? "true" : "false";
    } catch (const Error& e) {
        return e.component() + " " + e.domain() + " " + std::to_string(e.code()) + ": " + e.message();
    }
}

std::string replaced(std::string text, const std::string& path) {
    if (const auto at = text.find("{path}"); at != std::string::npos)
        text.replace(at, 6, path);
    return text;
}

const std::string kNotADatabase = "Korvid.SQLiteStatement SQLiteErrors 30: SQLite function prepare failed with "
                                  "error file is not a database.";
const std::string kMalformed = "Korvid.SQLiteStatement SQLiteErrors 30: SQLite function prepare failed with "
                               "error database disk image is malformed.";
const std::string kIOError = "Korvid.SQLite SQLiteErrors 0: open {path} failed with error disk I/O error.";

} // namespace

TEST(IsCompatible, AnswersForAnythingAtThePathAtOnce) {
    std::vector<int> sockets;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string flat;
        bool commits;
        // Where the path is fixed rather than in the test's folder.
        std::filesystem::path at{};
    };
    const std::vector<Case> cases = {
        {"missing path", [](const auto&) {}, "false", false},
        {"folder", [](const auto& path) { std::filesystem::create_directory(path); }, kIOError, false},
        {"empty file", [](const auto& path) { writeFile(path, ""); }, "false", false},
        {"text file", [](const auto& path) { writeFile(path, "not a database at all\n"); }, kNotADatabase, false},
        {"zero-filled file", [](const auto& path) { writeFile(path, std::string(8192, '\0')); }, kNotADatabase,
         false},
        {"SQLite header only", [](const auto& path) { truncated(path, 16, makeFlat); }, kNotADatabase, false},
        {"flat database cut in its first page", [](const auto& path) { truncated(path, 1024, makeFlat); },
         kMalformed, false},
        {"commit database cut in its first page", [](const auto& path) { truncated(path, 1024, makeCommits); },
         kMalformed, false},
        {"FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, kIOError, false},
        {"UNIX socket", [&](const auto& path) { bindSocket(path, sockets); },
         "Korvid.SQLite SQLiteErrors 0: open {path} failed with error unable to open database file.", false},
        {"device", [](const auto&) {}, kIOError, false, "/dev/null"},
        {"flat database", makeFlat, "true", false},
        {"commit database", makeCommits, "false", true},
    };
    TempFolder folder;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = c.at.empty() ? folder / ("case" + std::to_string(++n) + ".db") : c.at;
        c.make(path);
        const bool existed = std::filesystem::exists(path);
        // In a child, so that a check that waits cannot hold the suite.
        const auto outcome = KorvidTest::runInChild(
            [&](std::string& report) {
                report = answerOf([&] { return Database::isCompatible(path); }) + "\n" +
                         answerOf([&] { return CommitDatabase::isCompatible(path); });
                return 0;
            },
            std::chrono::seconds(10));
        EXPECT_FALSE(outcome.timedOut);
        EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.report;
        EXPECT_EQ(outcome.report, replaced(c.flat, path.string()) + "\n" + (c.commits ? "true" : "false"));
        EXPECT_EQ(std::filesystem::exists(path), existed);
    }
    for (const int fd : sockets)
        ::close(fd);
}

} // namespace KORVID_UNITY_ID
