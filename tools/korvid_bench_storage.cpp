// The flat document database next to its peers, in one run:
// - 10^5 small documents (a structure of four fields) set in one
//   transaction through Database::set, then read back by key through
//   Database::get, next to Python's sqlite3 doing executemany INSERTs and
//   keyed SELECTs of the same encoded bytes into an equivalent STRICT table
//   in the same journal mode;
// - a 1 GiB blob reserved, written in 64 MiB pieces and frozen in one
//   transaction, then read back in 64 MiB pieces (outside a transaction, and
//   inside one), next to a plain file written (and synced, as SQLite's
//   commit syncs) then read.
// Usage: korvid_bench_storage [FOLDER] [documents|blob]
//   FOLDER defaults to the temporary directory; the second argument runs
//   one half only.
#include "korvid_bench_python_times.h"
#include "korvid_bench_timing.h"

#include "Korvid_Attachment.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

constexpr int kDocuments = 100000;
constexpr uint64_t kBlobBytes = uint64_t(1) << 30;
// The blob size must stay a whole multiple of the piece: 2^30 / 2^26 gives 16 pieces, and the
// loops below transfer a full kPiece each turn, with no shorter last one.
constexpr uint64_t kPiece = uint64_t(64) << 20;

// Keeps the definitions together with the order type and the attachment created in them, since
// values, keys and database calls all have to refer to the same ones.
struct Shop {
    std::shared_ptr<Definitions> definitions = Definitions::make();
    std::shared_ptr<TypeStructure> order;
    std::shared_ptr<Attachment> orders;
};

// concept Customer; struct Order { string label; int64 count; double price;
// bool paid; }; attachment<Customer, Order> orders.
Shop makeShop() {
    Shop shop;
    const NameSpace nameSpace(UUId::parse("6b6f7276-6964-0000-0000-000000000001"), "Shop");
    // The concept comes first because the attachment takes it as its key type, just as the
    // structure has to exist before it can be the document type.
    auto customer = shop.definitions->createConcept(nameSpace, "Customer", "");
    auto descriptor = TypeStructureDescriptor::make("Order", "");
    // orderOf sets these fields by name and with matching value types, so a change here needs the
    // same change there.
    descriptor->addField("label", TypeString::instance(), "");
    descriptor->addField("count", TypeInt64::instance(), "");
    descriptor->addField("price", TypeDouble::instance(), "");
    descriptor->addField("paid", TypeBool::instance(), "");
    shop.order = shop.definitions->createStructure(nameSpace, descriptor);
    shop.orders = shop.definitions->createAttachment(nameSpace, "orders", customer, shop.order, "");
    return shop;
}

// Gives each index its own content: i = 3 becomes label "order 3", count 3, price 0.75 and paid
// false.
std::shared_ptr<Value> orderOf(const Shop& shop, int i) {
    auto order = ValueStructure::make(shop.order);
    order->set("label", ValueString::make("order " + std::to_string(i)));
    order->set("count", ValueInt64::make(i));
    order->set("price", ValueDouble::make(i * 0.25));
    order->set("paid", ValueBool::make(i % 2 == 0));
    return order;
}

// Writes two digits per byte, high half first, so 0x5a becomes "5a". The result has no spaces,
// which lets the Python script split a row at the blank between id and data.
std::string hex(const Blob& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

void documents(const fs::path& folder) {
    const Shop shop = makeShop();
    // Keys and values are made once, ahead of the timing, and paired by index. The timed loops
    // then measure the database and not the creation of ids or values.
    std::vector<std::shared_ptr<ValueKey>> keys;
    std::vector<std::shared_ptr<Value>> values;
    // The peer's rows: the same runtime ids and encoded bytes.
    std::string rows;
    for (int i = 0; i < kDocuments; ++i) {
        keys.push_back(shop.orders->createKey(UUId::create()));
        values.push_back(orderOf(shop, i));
        // One line per document: the instance id, a blank, and the encoded value in hex. The
        // script turns the hex back into bytes, so both sides store the same data.
        rows += keys.back()->instanceId().encoded() + " " + hex(ValueEncoder::encode(values.back(),
                                                                                     StreamBinaryCodec::instance())) +
                "\n";
    }
    const fs::path path = folder / "bench_documents.db";
    double set = 1e300, get = 1e300;
    for (int run = 0; run < 3; ++run) {
        // Each run starts from a new file, so set inserts into an empty database instead of
        // replacing the documents of the run before. The peer's setup() removes its file for the
        // same reason.
        fs::remove(path);
        auto database = Database::create(path, "");
        // The definitions go in before the clock starts, so registering the types is not part of
        // the set time.
        database->extendDefinitions(shop.definitions);
        const auto& orders = shop.orders;
        // The commit belongs to the timed part, as the COMMIT does in the script's insert().
        set = std::min(set, bestSeconds(1, [&] {
                           database->beginTransaction(TransactionMode::Deferred);
                           for (int i = 0; i < kDocuments; ++i)
                               database->set(orders, keys[i], values[i]);
                           database->commit();
                       }));
        // Counts the keys that gave a document. It starts again at zero in each run, and a
        // different total is reported without stopping the benchmark.
        int found = 0;
        // All reads share one transaction, matching the BEGIN and COMMIT around the script's
        // select().
        get = std::min(get, bestSeconds(1, [&] {
                           database->beginTransaction(TransactionMode::Deferred);
                           for (int i = 0; i < kDocuments; ++i)
                               found += database->get(orders, keys[i])->isNil() ? 0 : 1;
                           database->commit();
                       }));
        if (found != kDocuments)
            std::printf("documents read back: %d, expected %d\n", found, kDocuments);
        // Closed before the file is removed, either by the next run or after the loop.
        database->close();
    }
    fs::remove(path);
    // The script reads the rows from the file named by its first argument and relies on
    // pythonTimes for the names sys, fresh and best. Its tuples hold data, attachment, instance
    // and concept in the column order of the INSERT, and keys picks the instance back out as r[2].
    // With isolation_level=None the sqlite3 module opens no transactions of its own, so the
    // explicit BEGIN and COMMIT mark the bounds. The last line prints the insert time, then the
    // select time.
    const std::string script =
        "import sqlite3, os\n"
        "path = sys.argv[1] + '.db'\n"
        "att = '" + shop.orders->runtimeId().encoded() + "'; con = '" +
        shop.orders->typeKey()->elementType()->runtimeId().encoded() +
        "'\n"
        "rows = [(bytes.fromhex(d), att, i, con) for i, d in (l.split() for l in open(sys.argv[1]))]\n"
        "keys = [(att, r[2], con) for r in rows]\n"
        "def setup():\n"
        "    if os.path.exists(path): os.remove(path)\n"
        "    c = sqlite3.connect(path, isolation_level=None)\n"
        "    c.execute('CREATE TABLE kr_attachment (attachment_rid TEXT NOT NULL, instance_id TEXT NOT NULL, "
        "concept_rid TEXT NOT NULL, data BLOB, PRIMARY KEY(attachment_rid, instance_id, concept_rid)) STRICT')\n"
        "    return c\n"
        "def insert():\n"
        "    c = setup(); c.execute('BEGIN')\n"
        "    c.executemany('INSERT OR REPLACE INTO kr_attachment (data, attachment_rid, instance_id, concept_rid) "
        "VALUES (?,?,?,?)', rows)\n"
        "    c.execute('COMMIT'); return c\n"
        "def select(c):\n"
        "    c.execute('BEGIN'); n = 0\n"
        "    for k in keys:\n"
        "        n += len(c.execute('SELECT data FROM kr_attachment WHERE attachment_rid=? AND instance_id=? "
        "AND concept_rid=?', k).fetchone()[0])\n"
        "    c.execute('COMMIT'); return n\n"
        "ti, c = fresh(insert)\n"
        "ts, _ = best(lambda: select(c))\n"
        "c.close(); os.remove(path)\n"
        "print(ti, ts)\n";
    double peerSet = 0, peerGet = 0;
    const bool peer = KorvidBench::pythonTimes(script, rows, peerSet, peerGet);
    // The ratio is korvid's time over the peer's, so 0.6 s against 0.4 s prints 1.50x and a figure
    // below 1 means korvid was faster. Without peer times, dashes take the place of a division by
    // zero.
    auto row = [&](const char* what, double mine, double theirs) {
        if (peer)
            std::printf("%-52s %9.3fs %9.3fs %6.2fx\n", what, mine, theirs, mine / theirs);
        else
            std::printf("%-52s %9.3fs %10s %7s\n", what, mine, "-", "-");
    };
    row("set 10^5 documents, one transaction (sqlite3)", set, peerSet);
    row("get 10^5 documents by key (sqlite3)", get, peerGet);
}

// Fills a piece with the low byte of i * 131: 0, 131, 6, 137 and so on. As 131 is odd, all 256
// byte values occur before the pattern repeats.
Blob pieceBytes() {
    Blob piece(kPiece);
    for (std::size_t i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<uint8_t>(i * 131);
    return piece;
}

void plainFile(const fs::path& folder, double& write, double& read) {
    const fs::path path = folder / "bench_plain.bin";
    const Blob piece = pieceBytes();
    // The fsync is timed with the writes because the database's figure includes its commit;
    // without it the file side could finish with data still only in memory.
    write = bestSeconds(1, [&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (uint64_t offset = 0; offset < kBlobBytes; offset += kPiece)
            if (::write(fd, piece.data(), kPiece) != static_cast<ssize_t>(kPiece))
                std::printf("short write\n");
        ::fsync(fd);
        ::close(fd);
    });
    Blob back(kPiece);
    // Nothing empties the page cache between writing and reading, so this can measure memory
    // copies more than the disk.
    read = bestSeconds(1, [&] {
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (uint64_t offset = 0; offset < kBlobBytes; offset += kPiece)
            if (::read(fd, back.data(), kPiece) != static_cast<ssize_t>(kPiece))
                std::printf("short read\n");
        ::close(fd);
    });
    fs::remove(path);
}

// One run: the blob reserved, written in pieces, frozen and committed, then
// read in pieces outside a transaction and inside one. Times in `times`:
// write, read, read in a transaction, then the four steps of the write.
void blobOnce(const fs::path& folder, std::vector<double>& times) {
    const fs::path path = folder / "bench_blob.db";
    fs::remove(path);
    auto database = Database::create(path, "");
    // The blob is created, written and frozen through this object, while the transaction around
    // those steps and the later reads go through the database itself.
    const auto storage = database->databasing();
    // A fixed id is enough, since every run creates a new database holding this one blob.
    BlobId::Bytes idBytes{};
    idBytes.fill(0x5a);
    const BlobId id(idBytes);
    const Blob piece = pieceBytes();
    // Set inside the timed write below. The four steps add up to slightly less than the whole,
    // which also covers beginTransaction.
    double reserve = 0, fill = 0, freeze = 0, commit = 0;
    const double write = bestSeconds(1, [&] {
        database->beginTransaction(TransactionMode::Deferred);
        // The full size is reserved first, so that each piece can then be written at its own
        // offset.
        reserve = bestSeconds(1, [&] { storage->createZeroBlob(id, BlobLayout(), kBlobBytes); });
        fill = bestSeconds(1, [&] {
            // Sixteen writes, at offsets 0, 64 MiB, 128 MiB and so on up to 960 MiB.
            for (uint64_t offset = 0; offset < kBlobBytes; offset += kPiece)
                storage->writeBlob(id, piece.data(), kPiece, offset);
        });
        freeze = bestSeconds(1, [&] { storage->freezeBlob(id); });
        commit = bestSeconds(1, [&] { database->commit(); });
    });
    Blob back(kPiece);
    // Shared by both read timings, so they differ only in the transaction around the second. Each
    // piece overwrites the one before in the same buffer.
    auto readAll = [&] {
        for (uint64_t offset = 0; offset < kBlobBytes; offset += kPiece)
            database->readBlob(id, back.data(), kPiece, offset);
    };
    const double read = bestSeconds(1, readAll);
    const double readInTransaction = bestSeconds(1, [&] {
        database->beginTransaction(TransactionMode::Deferred);
        readAll();
        database->commit();
    });
    // The buffer now holds the last piece of the second pass, and it is this piece that gets
    // compared.
    if (back != piece)
        std::printf("blob read back differs\n");
    database->close();
    fs::remove(path);
    // blob() picks these out by position, so the order and the count of seven have to stay in step
    // with it.
    times = {write, read, readInTransaction, reserve, fill, freeze, commit};
}

// Best of three runs of each side, the runs taking turns.
void blob(const fs::path& folder) {
    std::vector<double> best(7, 1e300);
    double fileWrite = 1e300, fileRead = 1e300;
    for (int run = 0; run < 3; ++run) {
        std::vector<double> times;
        blobOnce(folder, times);
        if (times[0] < best[0])
            best = times;
        best[1] = std::min(best[1], times[1]);
        best[2] = std::min(best[2], times[2]);
        double w = 0, r = 0;
        plainFile(folder, w, r);
        fileWrite = std::min(fileWrite, w);
        fileRead = std::min(fileRead, r);
    }
    auto row = [](const char* what, double mine, double theirs) {
        std::printf("%-52s %9.3fs %9.3fs %6.2fx\n", what, mine, theirs, mine / theirs);
    };
    row("write 1 GiB blob in 64 MiB pieces (file)", best[0], fileWrite);
    // These steps come from the same run as the write time above them, so they can be read as its
    // breakdown.
    std::printf("    reserve %.3fs, write %.3fs, freeze %.3fs, commit %.3fs\n", best[3], best[4], best[5], best[6]);
    row("read 1 GiB blob in 64 MiB pieces (file)", best[1], fileRead);
    // Both database reads are set against the same plain file figure, so their ratios can be
    // compared directly.
    row("read the same inside a transaction (file)", best[2], fileRead);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    // Left empty, it runs both halves; a word other than the two names runs neither and leaves
    // only the table's header.
    const std::string only = argc > 2 ? argv[2] : "";
    std::printf("%-52s %10s %10s %7s\n", "operation", "korvid", "peer", "ratio");
    if (only.empty() || only == "documents")
        documents(folder);
    if (only.empty() || only == "blob")
        blob(folder);
    return 0;
}
