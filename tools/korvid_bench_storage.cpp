// The SQLite storage tables next to their peers, in one run: 10^5 small
// encoded documents set in one transaction and read back by key, next to
// Python's sqlite3 doing executemany INSERTs and keyed SELECTs of the same
// bytes into an equivalent STRICT table (same journal mode); and a 1 GiB
// blob written then read in 64 MiB pieces, next to a plain file written
// (and synced, as SQLite's commit syncs) then read; the blob again on a
// connection tuned through its pragmas.
// Usage: korvid_bench_storage [FOLDER]   (default: the temporary directory)
#include "korvid_bench_python_times.h"

#include "Korvid_SQLite.h"
#include "Korvid_SQLiteTableAttachment.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableMetadata.h"
#include "Korvid_UUId.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

constexpr int kDocuments = 100000;
constexpr std::size_t kDocumentBytes = 48;
constexpr uint64_t kBlobBytes = uint64_t(1) << 30;
constexpr uint64_t kPiece = uint64_t(64) << 20;

double seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::shared_ptr<SQLite> newDatabase(const fs::path& path) {
    fs::remove(path);
    auto connection = SQLite::make(path);
    connection->create(false);
    SQLiteTableMetadata::createTable(connection);
    SQLiteTableAttachment::createTable(connection);
    SQLiteTableBlob::createTable(connection);
    return connection;
}

void documents(const fs::path& folder, double& set, double& get) {
    const auto connection = newDatabase(folder / "bench_documents.db");
    const UUId attachment = UUId::create();
    const UUId conceptId = UUId::create();
    std::vector<SQLiteTableAttachment::Key> keys;
    for (int i = 0; i < kDocuments; ++i)
        keys.emplace_back(UUId::create(), conceptId);
    const Blob document(kDocumentBytes, 0x2a);
    set = seconds([&] {
        connection->beginTransaction(TransactionMode::Deferred);
        for (const auto& key : keys)
            SQLiteTableAttachment::set(connection, attachment, key, document);
        connection->commit();
    });
    std::size_t total = 0;
    get = seconds([&] {
        connection->beginTransaction(TransactionMode::Deferred);
        for (const auto& key : keys)
            total += SQLiteTableAttachment::get(connection, attachment, key)->size();
        connection->commit();
    });
    if (total != kDocuments * kDocumentBytes)
        std::printf("documents read back: %zu bytes, expected %zu\n", total, kDocuments * kDocumentBytes);
    fs::remove(folder / "bench_documents.db");
}

// `tuned`: the connection maps the file for reading and keeps every page of
// the blob in its cache, so neither the walk along a row's overflow pages
// nor a spill of dirty pages goes to the file.
void blob(const fs::path& folder, bool tuned, double& write, double& read) {
    const auto connection = newDatabase(folder / "bench_blob.db");
    if (tuned) {
        connection->setPragma("mmap_size", "4294967296");
        connection->setPragma("cache_size", "-2097152");
    }
    BlobId::Bytes idBytes{};
    idBytes.fill(0x5a);
    const BlobId id(idBytes);
    Blob piece(kPiece);
    for (std::size_t i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<uint8_t>(i * 131);
    write = seconds([&] {
        connection->beginTransaction(TransactionMode::Deferred);
        SQLiteTableBlob::createZero(connection, id, BlobLayout(), kBlobBytes);
        for (uint64_t offset = 0; offset < kBlobBytes; offset += kPiece)
            SQLiteTableBlob::write(connection, id, piece.data(), kPiece, offset);
        SQLiteTableBlob::freeze(connection, id);
        connection->commit();
    });
    Blob back(kPiece);
    read = seconds([&] {
        for (uint64_t offset = 0; offset < kBlobBytes; offset += kPiece)
            SQLiteTableBlob::read(connection, id, back.data(), kPiece, offset);
    });
    if (back != piece)
        std::printf("blob read back differs\n");
    fs::remove(folder / "bench_blob.db");
}

void plainFile(const fs::path& folder, double& write, double& read) {
    const fs::path path = folder / "bench_plain.bin";
    Blob piece(kPiece);
    for (std::size_t i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<uint8_t>(i * 131);
    write = seconds([&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (uint64_t offset = 0; offset < kBlobBytes; offset += kPiece)
            if (::write(fd, piece.data(), kPiece) != static_cast<ssize_t>(kPiece))
                std::printf("short write\n");
        ::fsync(fd);
        ::close(fd);
    });
    Blob back(kPiece);
    read = seconds([&] {
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (uint64_t offset = 0; offset < kBlobBytes; offset += kPiece)
            if (::read(fd, back.data(), kPiece) != static_cast<ssize_t>(kPiece))
                std::printf("short read\n");
        ::close(fd);
    });
    fs::remove(path);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    // Best of three, as the peer's figures are.
    double set = 1e9, get = 1e9;
    for (int run = 0; run < 3; ++run) {
        double s = 0, g = 0;
        documents(folder, s, g);
        set = std::min(set, s);
        get = std::min(get, g);
    }
    // The peer: the same row shape and bytes, one transaction of
    // executemany, then one keyed SELECT per document in one transaction.
    const std::string script =
        "import sqlite3, uuid, os\n"
        "path = sys.argv[1] + '.db'\n"
        "n = " + std::to_string(kDocuments) + "\n"
        "doc = bytes([42]) * " + std::to_string(kDocumentBytes) + "\n"
        "att = str(uuid.uuid4()); con = str(uuid.uuid4())\n"
        "keys = [(att, str(uuid.uuid4()), con) for _ in range(n)]\n"
        "def setup():\n"
        "    if os.path.exists(path): os.remove(path)\n"
        "    c = sqlite3.connect(path, isolation_level=None)\n"
        "    c.execute('CREATE TABLE kr_attachment (attachment_rid TEXT NOT NULL, instance_id TEXT NOT NULL, "
        "concept_rid TEXT NOT NULL, data BLOB, PRIMARY KEY(attachment_rid, instance_id, concept_rid)) STRICT')\n"
        "    return c\n"
        "def insert():\n"
        "    c = setup(); c.execute('BEGIN')\n"
        "    c.executemany('INSERT OR REPLACE INTO kr_attachment (data, attachment_rid, instance_id, concept_rid) "
        "VALUES (?,?,?,?)', ((doc,) + k for k in keys))\n"
        "    c.execute('COMMIT'); return c\n"
        "def select(c):\n"
        "    c.execute('BEGIN'); total = 0\n"
        "    for k in keys:\n"
        "        total += len(c.execute('SELECT data FROM kr_attachment WHERE attachment_rid=? AND instance_id=? "
        "AND concept_rid=?', k).fetchone()[0])\n"
        "    c.execute('COMMIT'); return total\n"
        "ti, c = best(insert)\n"
        "ts, _ = best(lambda: select(c))\n"
        "c.close(); os.remove(path)\n"
        "print(ti, ts)\n";
    double pythonSet = 0, pythonGet = 0;
    const bool peer = KorvidBench::pythonTimes(script, "", pythonSet, pythonGet);
    double blobWrite = 0, blobRead = 0, tunedWrite = 0, tunedRead = 0, fileWrite = 0, fileRead = 0;
    blob(folder, false, blobWrite, blobRead);
    blob(folder, true, tunedWrite, tunedRead);
    plainFile(folder, fileWrite, fileRead);

    std::printf("%-44s %10s %10s %7s\n", "operation", "korvid", "peer", "ratio");
    auto row = [](const char* what, double mine, double theirs, bool have) {
        if (have)
            std::printf("%-44s %9.3fs %9.3fs %6.2fx\n", what, mine, theirs, mine / theirs);
        else
            std::printf("%-44s %9.3fs %10s %7s\n", what, mine, "-", "-");
    };
    row("set 10^5 documents, one transaction", set, pythonSet, peer);
    row("get 10^5 documents by key", get, pythonGet, peer);
    row("write 1 GiB blob in 64 MiB pieces (file)", blobWrite, fileWrite, true);
    row("read 1 GiB blob in 64 MiB pieces (file)", blobRead, fileRead, true);
    row("write, mmap_size 4 GiB, cache_size 2 GiB", tunedWrite, fileWrite, true);
    row("read, mmap_size 4 GiB, cache_size 2 GiB", tunedRead, fileRead, true);
    return 0;
}
