#pragma once

// The "blobs" part of korvid_bench_remote: reads and writes of large blobs on
// a local commit database file next to the same calls on files served over
// a UNIX socket and over loopback TCP, each server in a process of its own,
// so that the peak resident memory and the page faults of server and client
// are their own. Each figure is the best time of a few rounds that take
// turns over the three columns; a peak is the most the process held above
// what it held before the call, over the rounds (VmHWM, reset before each
// call), less the pages of the database file the call mapped (SQLite reads
// through a memory map, whose pages count as resident); faults are the minor
// page faults of one call, the mean of the rounds (a fault on a mapped page
// of the file is one too); "kept" is the memory of its own that the server
// still holds once the call returned, the most of the rounds. Small buffers
// are often memory an earlier round freed, which neither faults nor shows as
// growth again.

#include "Korvid_BlobData.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_Cancelation.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitDatabaseServer.h"
#include "Korvid_CommitDatabasing.h"
#include "Korvid_Socket.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KorvidBenchBlobs {

using Clock = std::chrono::steady_clock;

// What /proc tells of a process: resident bytes now (all, its own, the
// mapped files') and at the peak, and its minor page faults so far (all its
// threads).
struct Memory {
    uint64_t resident = 0;
    uint64_t anonymous = 0;
    uint64_t files = 0;
    uint64_t peak = 0;
    uint64_t faults = 0;
};

inline Memory memoryOf(pid_t pid) {
    Memory memory;
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream status(folder + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            memory.resident = std::stoull(line.substr(6)) * 1024;
        if (line.rfind("VmHWM:", 0) == 0)
            memory.peak = std::stoull(line.substr(6)) * 1024;
        if (line.rfind("RssAnon:", 0) == 0)
            memory.anonymous = std::stoull(line.substr(8)) * 1024;
        if (line.rfind("RssFile:", 0) == 0)
            memory.files = std::stoull(line.substr(8)) * 1024;
    }
    std::ifstream stat(folder + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: state is field 3,
    // minflt field 10.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 10 && fields >> field; ++i)
        if (i == 10)
            memory.faults = std::stoull(field);
    return memory;
}

inline void resetPeak(pid_t pid) { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

// A commit database server in a child process, stepping until killed.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& database, std::shared_ptr<Korvid::Socket> listening) {
        // Listening before the fork: a client may connect at once.
        listening->listen(16);
        _address = listening->sockname();
        _pid = ::fork();
        if (_pid == 0) {
            try {
                auto server = Korvid::CommitDatabaseServer::make(database, listening, nullptr,
                                                                 Korvid::Cancelation::make(), 1);
                server->start();
                for (;;)
                    server->step(1);
            } catch (const std::exception& exception) {
                std::fprintf(stderr, "server: %s\n", exception.what());
            }
            ::_exit(1);
        }
        listening->close();
    }
    ~ServerProcess() {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    pid_t pid() const { return _pid; }
    const std::string& address() const { return _address; }
    std::string port() const { return _address.substr(_address.rfind(':') + 1); }

private:
    pid_t _pid = -1;
    std::string _address;
};

// Bytes with no period, so no page of them is like another.
inline Korvid::Blob patterned(uint64_t size, uint64_t seed) {
    Korvid::Blob bytes(size);
    uint64_t state = seed * 0x9e3779b97f4a7c15u + 1;
    for (uint64_t i = 0; i < size; i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        for (uint64_t j = 0; j < 8 && i + j < size; ++j)
            bytes[i + j] = static_cast<uint8_t>(state >> (8 * j));
    }
    return bytes;
}

struct Column {
    std::string name;
    std::shared_ptr<Korvid::CommitDatabasing> database;
    pid_t server = 0; // 0: no server
};

struct Figures {
    double seconds = 1e30;
    int64_t clientPeak = 0;
    int64_t serverPeak = 0;
    int64_t serverKept = 0;
    uint64_t clientFaults = 0;
    uint64_t serverFaults = 0;
    uint64_t calls = 0;
};

// The peak above `before` of the process's own memory: what the call mapped
// of the file is left out.
inline int64_t peakGrowth(const Memory& before, const Memory& after) {
    return int64_t(after.peak) - int64_t(before.resident) - (int64_t(after.files) - int64_t(before.files));
}

// One call of `run` on a column, measured.
inline void measure(const Column& column, Figures& figures, const std::function<void()>& run) {
    const pid_t self = ::getpid();
    resetPeak(self);
    if (column.server)
        resetPeak(column.server);
    const Memory clientBefore = memoryOf(self);
    const Memory serverBefore = column.server ? memoryOf(column.server) : Memory{};
    const auto start = Clock::now();
    run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const Memory clientAfter = memoryOf(self);
    figures.seconds = std::min(figures.seconds, seconds);
    figures.clientPeak = std::max(figures.clientPeak, peakGrowth(clientBefore, clientAfter));
    figures.clientFaults += clientAfter.faults - clientBefore.faults;
    ++figures.calls;
    if (column.server) {
        const Memory serverAfter = memoryOf(column.server);
        figures.serverPeak = std::max(figures.serverPeak, peakGrowth(serverBefore, serverAfter));
        figures.serverKept =
            std::max(figures.serverKept, int64_t(serverAfter.anonymous) - int64_t(serverBefore.anonymous));
        figures.serverFaults += serverAfter.faults - serverBefore.faults;
    }
}

inline double mebibytes(int64_t bytes) { return double(bytes) / double(1 << 20); }

inline void printHeader() {
    std::printf("\n| %-12s | %5s | %-5s | %9s | %7s | %11s | %10s | %11s | %10s | %9s |\n", "blobs", "MiB", "on", "ms",
                "x local", "client peak", "client flt", "server peak", "server flt", "srv kept");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(14, '-').c_str(), std::string(7, '-').c_str(),
                std::string(7, '-').c_str(), std::string(11, '-').c_str(), std::string(9, '-').c_str(),
                std::string(13, '-').c_str(), std::string(12, '-').c_str(), std::string(13, '-').c_str(),
                std::string(12, '-').c_str(), std::string(11, '-').c_str());
}

inline void printRows(const char* operation, uint64_t size, const std::vector<Column>& columns,
                      const std::vector<Figures>& figures) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Figures& f = figures[c];
        char server[3][32] = {"-", "-", "-"};
        if (columns[c].server) {
            std::snprintf(server[0], sizeof server[0], "%.1f", mebibytes(f.serverPeak));
            std::snprintf(server[1], sizeof server[1], "%llu", static_cast<unsigned long long>(f.serverFaults / f.calls));
            std::snprintf(server[2], sizeof server[2], "%.1f", mebibytes(f.serverKept));
        }
        std::printf("| %-12s | %5llu | %-5s | %9.1f | %7.2f | %11.1f | %10llu | %11s | %10s | %9s |\n",
                    c == 0 ? operation : "", static_cast<unsigned long long>(size >> 20), columns[c].name.c_str(),
                    f.seconds * 1e3, f.seconds / figures[0].seconds, mebibytes(f.clientPeak),
                    static_cast<unsigned long long>(f.clientFaults / f.calls), server[0], server[1], server[2]);
    }
}

// Reads (readBlob into a new buffer, blob, blobDatas of the one id) and
// writes (createBlob, and a stream written in pieces of 25,000,000 bytes, as
// the synchronizer copies a large blob) of each size, on a local file and
// on served files over a UNIX socket and over loopback TCP.
inline void run(const std::filesystem::path& folder, const std::vector<uint64_t>& sizes) {
    using namespace Korvid;
    const BlobLayout layout(BlobLayout::DataType::UChar, 1);
    // The blobs to read, stored in each file before the servers start.
    std::vector<BlobId> stored;
    {
        std::vector<std::shared_ptr<CommitDatabase>> files;
        for (const char* name : {"local.kcdb", "unix.kcdb", "tcp.kcdb"})
            files.push_back(CommitDatabase::create(folder / name, "bench"));
        for (uint64_t size : sizes) {
            const Blob bytes = patterned(size, size);
            stored.emplace_back(layout, bytes);
            for (const auto& file : files)
                file->commitDatabasing()->createBlob(stored.back(), layout, bytes);
        }
        for (const auto& file : files)
            file->close();
    }
    ServerProcess unixServer(folder / "unix.kcdb", Socket::createPassiveLocal((folder / "blobs.sock").string()));
    ServerProcess tcpServer(folder / "tcp.kcdb", Socket::createPassiveInet("127.0.0.1", "0"));
    std::vector<Column> columns{
        {"local", CommitDatabase::open(folder / "local.kcdb", false)->commitDatabasing(), 0},
        {"UNIX", CommitDatabase::connectLocal((folder / "blobs.sock").string())->commitDatabasing(), unixServer.pid()},
        {"TCP", CommitDatabase::connect("127.0.0.1", tcpServer.port())->commitDatabasing(), tcpServer.pid()},
    };
    printHeader();
    // Each call checks what it got, so nothing is measured that did not happen.
    auto check = [](bool ok, const char* what) {
        if (!ok)
            throw std::runtime_error(std::string("blobs: ") + what);
    };
    uint64_t seed = 1000;
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const uint64_t size = sizes[s];
        const BlobId& id = stored[s];
        const int rounds = size <= (uint64_t(4) << 20) ? 10 : 3;
        struct Operation {
            const char* name;
            std::function<void(CommitDatabasing&)> run;
        };
        // Written bytes are new for every call, so every write stores them.
        Blob written = patterned(size, ++seed);
        BlobId writtenId;
        auto fresh = [&] {
            ++seed;
            for (int i = 0; i < 8 && i < int(size); ++i)
                written[i] = static_cast<uint8_t>(seed >> (8 * i));
            writtenId = BlobId(layout, written);
        };
        const std::vector<Operation> operations{
            {"readBlob",
             [&](CommitDatabasing& d) { check(d.readBlobBytes(id, size, 0).size() == size, "readBlob"); }},
            {"blob", [&](CommitDatabasing& d) { check(d.blob(id)->size() == size, "blob"); }},
            {"blobDatas",
             [&](CommitDatabasing& d) {
                 const auto datas = d.blobDatas({id});
                 check(datas.size() == 1 && datas[0]->blob().size() == size, "blobDatas");
             }},
            {"createBlob",
             [&](CommitDatabasing& d) {
                 check(d.createBlob(writtenId, layout, written), "createBlob");
             }},
            {"stream write",
             [&](CommitDatabasing& d) {
                 const UUId stream = d.blobStreamCreate(layout, size);
                 constexpr uint64_t piece = 25000000;
                 for (uint64_t offset = 0; offset < size; offset += piece)
                     d.blobStreamWrite(stream, written.data() + offset, std::min(piece, size - offset), offset);
                 d.blobStreamClose(stream, writtenId);
             }},
        };
        for (const Operation& operation : operations) {
            std::vector<Figures> figures(columns.size());
            for (int round = 0; round < rounds; ++round)
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    fresh();
                    measure(columns[c], figures[c], [&] { operation.run(*columns[c].database); });
                }
            printRows(operation.name, size, columns, figures);
        }
    }
    for (auto& column : columns)
        column.database->close();
}

} // namespace KorvidBenchBlobs
