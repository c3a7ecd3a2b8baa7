#pragma once

// Helpers of the storage tests: a folder of the test's own, a database with
// the tables of both kinds, a lowered blob chunk size, row counts, and blob
// ids a failure names readably.

#include "Korvid_BlobId.h"
#include "Korvid_SQLite.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_TestChunkSize.h"
#include "Korvid_TestTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace KorvidTest {

// An open connection holding the four tables.
inline std::shared_ptr<Korvid::SQLite> databaseWithTables(const std::filesystem::path& path, bool inMemory) {
    auto connection = Korvid::SQLite::make(path);
    connection->create(inMemory);
    Korvid::SQLiteTableMetadata::createTable(connection);
    Korvid::SQLiteTableAttachment::createTable(connection);
    Korvid::SQLiteTableBlob::createTable(connection);
    Korvid::SQLiteTableCommit::createTable(connection);
    return connection;
}

inline std::shared_ptr<Korvid::SQLite> memoryDatabase() { return databaseWithTables("InMemory", true); }

// Column 0 of the first row of a query, as a 64-bit integer.
// The ids encoded, so that a failed comparison of id sets names them.
inline std::set<std::string> encodedIds(const std::set<Korvid::BlobId>& blobIds) {
    std::set<std::string> encoded;
    for (const Korvid::BlobId& blobId : blobIds)
        encoded.insert(blobId.encoded());
    return encoded;
}

inline int64_t scalar(const std::shared_ptr<Korvid::SQLite>& connection, const std::string& sql) {
    Korvid::SQLiteStatement statement(connection->handle());
    statement.prepare(sql);
    EXPECT_TRUE(statement.step()) << sql;
    return statement.columnInt64(0);
}

// What a shell command printed on its standard output.
inline std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

struct ChildOutcome {
    bool exited = false;
    int code = -1;
    std::string report;
    // The child was still running at the time limit, and was killed.
    bool timedOut = false;
};

// Runs `work` in a child process: it fills the report and answers the exit
// code; an exception it lets through exits with 14 and its text. With a
// limit, a child still running after it is killed.
inline ChildOutcome runInChild(const std::function<int(std::string& report)>& work,
                               std::chrono::milliseconds limit = std::chrono::milliseconds(-1)) {
    int fds[2];
    ChildOutcome outcome;
    if (::pipe(fds) != 0)
        return outcome;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        int code = 0;
        try {
            code = work(report);
        } catch (const std::exception& e) {
            report += std::string("unexpected: ") + e.what() + "\n";
            code = 14;
        }
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(code);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[1024];
    for (;;) {
        if (limit.count() >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable{fds[0], POLLIN, 0};
            const int ready = left.count() <= 0 ? 0 : ::poll(&readable, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0) {
                outcome.timedOut = true;
                ::kill(child, SIGKILL);
                break;
            }
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        outcome.report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        outcome.exited = true;
        outcome.code = WEXITSTATUS(status);
    }
    return outcome;
}

struct KilledChild {
    bool killed = false;
    // The bytes the child wrote to its progress pipe before it died.
    int64_t reported = 0;
};

// Runs `work` (which never returns) in a child process, with the write end
// of a progress pipe; once the child has written to it (5 s at most), kills
// it with SIGKILL after a random delay below `maxDelay` microseconds.
inline KilledChild killWhileWriting(const std::function<void(int progress)>& work, std::mt19937& random,
                                    uint32_t maxDelay) {
    KilledChild outcome;
    int progress[2];
    if (::pipe(progress) != 0)
        return outcome;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(progress[0]);
        work(progress[1]);
        ::_exit(2);
    }
    ::close(progress[1]);
    pollfd first{progress[0], POLLIN, 0};
    ::poll(&first, 1, 5000);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % maxDelay));
    ::kill(child, SIGKILL);
    int status = 0;
    outcome.killed = child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
    ::fcntl(progress[0], F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = ::read(progress[0], buffer, sizeof buffer)) > 0;)
        outcome.reported += n;
    ::close(progress[0]);
    return outcome;
}

} // namespace KorvidTest
