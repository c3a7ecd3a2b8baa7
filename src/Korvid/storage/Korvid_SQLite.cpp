// The one connection to one SQLite database, shared by its database object and every table on it.
#include "Korvid_SQLite.h"

#include "Korvid_SQLiteErrors.h"
#include "Korvid_SQLiteMemory.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_SQLiteStoredRow.h"
#include "Korvid_SQLiteStreamOwner.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_StringHelper.h"

#include <sqlite3.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <string_view>

namespace Korvid {

namespace {

const std::string kSQLiteComponent = "Korvid.SQLite";
// The most of a file mapped for reading (the library caps it at its own
// compile-time maximum).
constexpr int64_t kMmapSize = int64_t(1) << 40;
std::atomic<uint64_t> blobChunkSizeNow{SQLiteTableBlob::defaultChunkSize};
std::atomic<int32_t> busyTimeoutNow{SQLite::defaultBusyTimeout};

// A FIFO holds a read-only open until a writer comes, and a device's reads
// may wait for good: no database lives in either.
bool isFifoOrDevice(const std::filesystem::path& path) {
    std::error_code ignored;
    switch (std::filesystem::status(path, ignored).type()) {
    case std::filesystem::file_type::fifo:
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return true;
    default:
        return false;
    }
}

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

// Reads a name at `at`; false when none starts there.
bool scanName(const std::string& text, std::size_t& at) {
    if (at >= text.size() || !isNameStart(text[at]))
        return false;
    while (at < text.size() && isNameChar(text[at]))
        ++at;
    return true;
}

// One pragma operand: a signed integer, a name, or one single-quoted literal
// with '' for a quote. The whole text must be that operand.
bool isPragmaOperand(const std::string& text) {
    if (text.empty())
        return false;
    std::size_t at = 0;
    if (text[0] == '\'') {
        for (at = 1; at < text.size(); ++at) {
            if (text[at] == '\0')
                return false;
            if (text[at] == '\'') {
                if (at + 1 < text.size() && text[at + 1] == '\'')
                    ++at;
                else
                    return at + 1 == text.size();
            }
        }
        return false;
    }
    if (scanName(text, at))
        return at == text.size();
    if (text[0] == '+' || text[0] == '-')
        at = 1;
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return at > digits && at == text.size();
}

// [schema.]name, and for a reading "(operand)" after it.
bool isPragmaKey(const std::string& text, bool argumentAllowed) {
    std::size_t at = 0;
    if (!scanName(text, at))
        return false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!scanName(text, at))
            return false;
    }
    if (at == text.size())
        return true;
    if (!argumentAllowed || text[at] != '(' || text.back() != ')')
        return false;
    return isPragmaOperand(text.substr(at + 1, text.size() - at - 2));
}

// Nothing but blanks and semicolons after the one statement.
bool isEmptyTail(const char* tail) {
    for (; tail != nullptr && *tail != '\0'; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';')
            return false;
    return true;
}

// What a file from elsewhere may carry and korvid never makes: triggers that
// would run inside its inserts and updates, views, functions in its schema
// (their expressions run as the file's author chose), and writes to the
// schema itself. Off, the file's tables are plain tables; the connection's
// own TEMP triggers still run.
struct Hardening {
    int option;
    int value;
};
constexpr std::array<Hardening, 4> kHardening = {{{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                                  {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
                                                  {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                                  {SQLITE_DBCONFIG_DEFENSIVE, 1}}};

Error execFailure(int result, sqlite3* handle) {
    if (result == SQLITE_BUSY)
        return SQLiteErrors::databaseBusy(kSQLiteComponent, "exec", sqlite3_errmsg(handle));
    return SQLiteErrors::functionFailed(kSQLiteComponent, "exec", sqlite3_errmsg(handle));
}

} // namespace

std::shared_ptr<SQLite> SQLite::make(const std::filesystem::path& path) { return std::make_shared<SQLite>(path); }

SQLite::SQLite(std::filesystem::path path) : _path(std::move(path)) {}

SQLite::~SQLite() { close(); }

SQLiteStreamOwner* SQLite::streamOwner() {
    if (!_streamOwner) {
        try {
            _streamOwner = SQLiteStreamOwner::acquire(_path);
        } catch (const Error&) {
            return nullptr;
        }
    }
    return _streamOwner.get();
}

void SQLite::create(bool inMemory) {
    openWith(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (inMemory ? SQLITE_OPEN_MEMORY : 0),
             standardBusyTimeout());
}

int32_t SQLite::standardBusyTimeout() { return busyTimeoutNow.load(); }

void SQLite::setStandardBusyTimeoutForTesting(int32_t milliseconds) {
    busyTimeoutNow = milliseconds < 0 ? defaultBusyTimeout : milliseconds;
}

void SQLite::open(bool readOnly, int32_t busyTimeout) {
    openWith(readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, busyTimeout);
}

void SQLite::openWith(int flags, int32_t busyTimeout) {
    if (_handle != nullptr)
        throw SQLiteErrors::alreadyOpened(kSQLiteComponent);
    _inMemory = (flags & SQLITE_OPEN_MEMORY) != 0;
    // Refused at once, with the error the library's read-write open of a
    // FIFO gives, before an open or a read could wait.
    if (!_inMemory && isFifoOrDevice(_path))
        throw SQLiteErrors::openFailed(kSQLiteComponent, *this, sqlite3_errstr(SQLITE_IOERR));
    SQLiteMemory::install();
    const int result = sqlite3_open_v2(_path.c_str(), &_handle, flags, nullptr);
    if (result != SQLITE_OK)
        throw SQLiteErrors::openFailed(kSQLiteComponent, *this, sqlite3_errmsg(_handle));
    configureConnection(busyTimeout);
}

void SQLite::configureConnection(int32_t busyTimeout) {
    for (const Hardening& hardening : kHardening) {
        int applied = -1;
        if (sqlite3_db_config(_handle, hardening.option, hardening.value, &applied) != SQLITE_OK ||
            applied != hardening.value)
            throw SQLiteErrors::openFailed(kSQLiteComponent, *this, sqlite3_errmsg(_handle));
    }
    setBusyTimeout(busyTimeout);
    // Reads of big blobs go through the map instead of a read call per
    // page; the library keeps writing through its own file calls.
    setPragma("mmap_size", std::to_string(kMmapSize));
    _maxLength = std::stoull(compileOptions().at("MAX_LENGTH"));
    _pageSize = std::stoll(getPragma("PAGE_SIZE").at(0));
    _maxPageCount = std::stoll(getPragma("MAX_PAGE_COUNT").at(0));
}

void SQLite::close() {
    dropKeptBlob();
    if (_streamOwner) {
        // Streams left open lose their reservations with their connection.
        const std::unique_ptr<SQLiteStreamOwner> owner = std::move(_streamOwner);
        if (_handle != nullptr)
            owner->release(*this);
    }
    _begun = false;
    _leftOpen = false;
    // Finalized before the handle goes: a connection closed with statements
    // left lingers as a zombie until they are.
    for (SQLiteKeptStatement* kept : _keptStatements)
        kept->release();
    for (sqlite3_stmt*& statement : _control) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (_handle != nullptr) {
        sqlite3_close_v2(_handle);
        _handle = nullptr;
    }
}

sqlite3* SQLite::checkHandle(const std::string& component, const std::string& operation) const {
    if (_handle == nullptr)
        throw SQLiteErrors::databaseClosed(component, operation);
    return _handle;
}

void SQLite::requireOpen(const char* operation) const { checkHandle(kSQLiteComponent, operation); }

bool SQLite::isSQLite3(const std::filesystem::path& path) {
    // Only a regular file is read: opening a FIFO would wait for a writer.
    if (!isRegularFile(path))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::array<char, 16> header{};
    file.read(header.data(), header.size());
    if (file.gcount() != static_cast<std::streamsize>(header.size()))
        return false;
    static const char expected[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    return std::equal(header.begin(), header.end(), expected);
}

void SQLite::exec(const std::string& sql) {
    dropKeptBlob();
    const bool wasInTransaction = inTransaction();
    const int result = sqlite3_exec(_handle, sql.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        throw SQLiteErrors::endingTransaction(execFailure(result, _handle), _handle, wasInTransaction);
}

void SQLite::control(Control which) {
    static constexpr const char* texts[] = {"BEGIN TRANSACTION", "BEGIN IMMEDIATE TRANSACTION",
                                            "BEGIN EXCLUSIVE TRANSACTION", "COMMIT", "SAVEPOINT s", "RELEASE s"};
    static_assert(std::size(texts) == static_cast<std::size_t>(Control::count));
    // Closed, there is nothing to prepare on: exec reports it.
    if (_handle == nullptr)
        return exec(texts[static_cast<std::size_t>(which)]);
    dropKeptBlob();
    const bool wasInTransaction = inTransaction();
    sqlite3_stmt*& statement = _control[static_cast<std::size_t>(which)];
    int result = SQLITE_OK;
    if (statement == nullptr)
        result = sqlite3_prepare_v3(_handle, texts[static_cast<std::size_t>(which)], -1, SQLITE_PREPARE_PERSISTENT,
                                    &statement, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
        if (result == SQLITE_DONE)
            result = SQLITE_OK;
    }
    if (result != SQLITE_OK) {
        // The message is read before the reset, which would report the step's failure again.
        const Error failure = execFailure(result, _handle);
        if (statement != nullptr)
            sqlite3_reset(statement);
        throw SQLiteErrors::endingTransaction(failure, _handle, wasInTransaction);
    }
    sqlite3_reset(statement);
}

void SQLite::beginTransaction(TransactionMode mode) {
    requireOpen("beginTransaction");
    Control begin = Control::count;
    switch (mode) {
    case TransactionMode::Deferred: begin = Control::BeginDeferred; break;
    case TransactionMode::Immediate: begin = Control::BeginImmediate; break;
    case TransactionMode::Exclusive: begin = Control::BeginExclusive; break;
    }
    if (begin == Control::count)
        throw SQLiteErrors::invalidTransactionMode(kSQLiteComponent, "beginTransaction", static_cast<int32_t>(mode));
    requireWritable("beginTransaction");
    control(begin);
    _begun = true;
}

void SQLite::commit() {
    requireOpen("commit");
    requireWritable("commit");
    control(Control::Commit);
    _begun = false;
}

void SQLite::rollback() {
    requireOpen("rollback");
    ++_undos;
    if (!inTransaction())
        _leftOpen = false;
    // What the caller asks for has happened already.
    if (rolledBack()) {
        _begun = false;
        return;
    }
    try {
        exec("ROLLBACK");
    } catch (...) {
        // Left open, it would take in later writes that nobody commits.
        _leftOpen = inTransaction();
        throw;
    }
    _begun = false;
    _leftOpen = false;
}

bool SQLite::inTransaction() const { return _handle != nullptr && sqlite3_get_autocommit(_handle) == 0; }

int64_t SQLite::lastInsertRowId() const { return _handle == nullptr ? 0 : sqlite3_last_insert_rowid(_handle); }

int64_t SQLite::changes() const { return _handle == nullptr ? 0 : sqlite3_changes64(_handle); }

int64_t SQLite::totalChanges() const { return _handle == nullptr ? 0 : sqlite3_total_changes64(_handle); }

std::string SQLite::errorMessage() const { return sqlite3_errmsg(_handle); }

void SQLite::setPragma(const std::string& key, const std::string& value) {
    requireOpen("setPragma");
    if (!isPragmaKey(key, false))
        throw SQLiteErrors::invalidPragma(kSQLiteComponent, "setPragma", key);
    if (!isPragmaOperand(value))
        throw SQLiteErrors::invalidPragma(kSQLiteComponent, "setPragma", value);
    dropKeptBlob();
    const std::string sql = "PRAGMA " + key + "=" + value;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int result = sqlite3_prepare_v2(_handle, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw execFailure(result, _handle);
    }
    if (!isEmptyTail(tail)) {
        sqlite3_finalize(statement);
        throw SQLiteErrors::invalidPragma(kSQLiteComponent, "setPragma", key + "=" + value);
    }
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (result != SQLITE_DONE) {
        // The connection's message, before finalize replaces it.
        const Error failure = execFailure(result, _handle);
        sqlite3_finalize(statement);
        throw failure;
    }
    sqlite3_finalize(statement);
}

std::vector<std::string> SQLite::getPragma(const std::string& key) {
    requireOpen("getPragma");
    if (!isPragmaKey(key, true))
        throw SQLiteErrors::invalidPragma(kSQLiteComponent, "getPragma", key);
    dropKeptBlob();
    SQLiteStatement statement(_handle);
    const std::string tail = statement.prepareFirst("PRAGMA " + key);
    if (!isEmptyTail(tail.c_str()))
        throw SQLiteErrors::invalidPragma(kSQLiteComponent, "getPragma", key);
    const SQLiteStoredRow row(statement, kSQLiteComponent);
    std::vector<std::string> rows;
    while (statement.step())
        rows.push_back(row.asText(0));
    return rows;
}

void SQLite::setBusyTimeout(int32_t milliseconds) { setPragma("busy_timeout", std::to_string(milliseconds)); }

int32_t SQLite::busyTimeout() { return std::stoi(getPragma("busy_timeout").at(0)); }

int32_t SQLite::dataVersion() { return std::stoi(getPragma("data_version").at(0)); }

std::unordered_map<std::string, std::string> SQLite::compileOptions() {
    std::unordered_map<std::string, std::string> options;
    for (const std::string& row : getPragma("compile_options")) {
        const std::vector<std::string> pieces = StringHelper::split(row, '=');
        if (pieces.size() == 1)
            options.emplace(pieces[0], "on");
        else if (pieces.size() == 2)
            options.emplace(pieces[0], pieces[1]);
    }
    return options;
}

sqlite3_blob* SQLite::keptBlob(const std::string& table, const std::string& column, int64_t rowId,
                               bool writable) const {
    if (_kept.handle == nullptr || _kept.rowId != rowId || (writable && !_kept.writable) || _kept.table != table ||
        _kept.column != column)
        return nullptr;
    return _kept.handle;
}

void SQLite::keepBlob(sqlite3_blob* blob, const std::string& table, const std::string& column, int64_t rowId,
                      bool writable) {
    dropKeptBlob();
    _kept = KeptBlob{blob, table, column, rowId, writable};
}

namespace {

// Blob bytes moved between two releases of the map's pages.
constexpr uint64_t kMappedBytesBetweenReleases = uint64_t(32) << 20;

// The pages of the map of the main file dropped from the process: the
// library only reads through its map, so the next read of a page maps it
// again from the system's cache. Only a file of the unix system calls has
// such a map; a database in memory is never touched (its "map" is its own
// memory).
void releaseMappedPages(sqlite3* handle) {
    sqlite3_vfs* vfs = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || vfs == nullptr ||
        vfs->zName == nullptr || std::string_view(vfs->zName).substr(0, 4) != "unix")
        return;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->iVersion < 3)
        return;
    const sqlite3_io_methods& methods = *file->pMethods;
    sqlite3_int64 fileSize = 0;
    static const auto page = static_cast<sqlite3_int64>(::sysconf(_SC_PAGESIZE));
    if (methods.xFileSize(file, &fileSize) != SQLITE_OK || fileSize < page)
        return;
    // Whether the map holds the page at `offset`, and where.
    const auto mapped = [&](sqlite3_int64 offset) -> uint8_t* {
        void* at = nullptr;
        if (methods.xFetch(file, offset, static_cast<int>(page), &at) != SQLITE_OK || at == nullptr)
            return nullptr;
        methods.xUnfetch(file, offset, at);
        return static_cast<uint8_t*>(at);
    };
    uint8_t* base = mapped(0);
    if (base == nullptr)
        return;
    // The map covers a prefix of the file: its last page, found by halving.
    sqlite3_int64 low = 0;
    sqlite3_int64 high = fileSize / page;
    while (high - low > 1) {
        const sqlite3_int64 middle = low + (high - low) / 2;
        if (mapped(middle * page) != nullptr)
            low = middle;
        else
            high = middle;
    }
    ::madvise(base, static_cast<std::size_t>((low + 1) * page), MADV_DONTNEED);
}

} // namespace

void SQLite::countMappedBytes(uint64_t bytes) {
    _mappedBytes += bytes;
    if (_mappedBytes >= kMappedBytesBetweenReleases)
        releaseMappedBytes();
}

void SQLite::releaseMappedBytes() {
    if (_mappedBytes == 0 || _handle == nullptr || _inMemory)
        return;
    _mappedBytes = 0;
    releaseMappedPages(_handle);
}

void SQLite::suspendMap() {
    if (_mapSuspended++ == 0 && _handle != nullptr && !_inMemory)
        setPragma("mmap_size", "0");
}

void SQLite::resumeMap() {
    if (_mapSuspended > 0 && --_mapSuspended == 0 && _handle != nullptr && !_inMemory)
        setPragma("mmap_size", std::to_string(kMmapSize));
}

void SQLite::dropKeptBlob() {
    if (_kept.handle != nullptr) {
        sqlite3_blob_close(_kept.handle);
        _kept.handle = nullptr;
    }
}

SQLiteKeptStatement& SQLite::keptStatement(SQLiteKeptStatement::Slot slot) {
    std::unique_ptr<SQLiteKeptStatement>& kept = _statementsBySlot[static_cast<std::size_t>(slot)];
    if (!kept)
        kept = std::make_unique<SQLiteKeptStatement>(*this, SQLiteKeptStatement::textOf(slot));
    return *kept;
}

SQLiteKeptStatement& SQLite::keptStatement(const std::string& sql) {
    auto found = _statementsByText.find(sql);
    if (found == _statementsByText.end())
        found = _statementsByText.emplace(sql, std::make_unique<SQLiteKeptStatement>(*this, sql)).first;
    return *found->second;
}

std::size_t SQLite::keptStatementCount() const {
    return static_cast<std::size_t>(std::count_if(_keptStatements.begin(), _keptStatements.end(),
                                                  [](const SQLiteKeptStatement* kept) { return kept->isPrepared(); }));
}

void SQLite::registerStatement(SQLiteKeptStatement* statement) { _keptStatements.push_back(statement); }

void SQLite::unregisterStatement(SQLiteKeptStatement* statement) {
    const auto found = std::find(_keptStatements.begin(), _keptStatements.end(), statement);
    if (found != _keptStatements.end())
        _keptStatements.erase(found);
}

// The failures of the undo are not reported: the first failure is the one
// to report. What they leave is refused instead.
bool SQLite::tryUndo(const char* sql) noexcept {
    try {
        if (_failUndo) {
            _failUndo = false;
            return false;
        }
        exec(sql);
        return true;
    } catch (...) {
        return false;
    }
}

void SQLite::abandonTransaction() noexcept {
    _begun = false;
    ++_undos;
    if (inTransaction() && !tryUndo("ROLLBACK"))
        _leftOpen = inTransaction();
}

void SQLite::undoSavepoint(bool outermost) noexcept {
    ++_undos;
    // Nothing is left when SQLite rolled the transaction back itself.
    if (!inTransaction())
        return;
    if (outermost) {
        if (!tryUndo("ROLLBACK"))
            _leftOpen = inTransaction();
        return;
    }
    // Released after the rollback to it, the savepoint's writes are gone
    // from the caller's transaction; released without, they would stay.
    if (!tryUndo("ROLLBACK TO s") || !tryUndo("RELEASE s"))
        _leftOpen = true;
}

void SQLite::unjournaled(const std::function<void(bool& written)>& body) {
    bool written = false;
    const auto rollBack = [&]() noexcept {
        ++_undos;
        if (!tryUndo("ROLLBACK"))
            _leftOpen = inTransaction();
    };
    try {
        body(written);
    } catch (const Error& error) {
        if (!written || !inTransaction())
            throw;
        rollBack();
        throw SQLiteErrors::endingTransaction(error, _handle, true);
    } catch (...) {
        if (written && inTransaction())
            rollBack();
        throw;
    }
}

void SQLite::refuseLeftOpen(const char* operation) {
    throw SQLiteErrors::transactionLeftOpen(kSQLiteComponent, operation);
}

void SQLite::afterInsert(const std::string& component) {
    if (_failAfterInsert) {
        _failAfterInsert = false;
        throw SQLiteErrors::functionFailed(component, "write", "injected failure");
    }
}

uint64_t SQLite::blobChunkSize() { return blobChunkSizeNow.load(); }

void SQLite::setBlobChunkSizeForTesting(uint64_t size) {
    blobChunkSizeNow = size == 0 ? SQLiteTableBlob::defaultChunkSize : size;
}

std::set<std::string> SQLite::tables() {
    requireOpen("tables");
    SQLiteStatement statement(_handle);
    statement.prepare("SELECT name FROM 'sqlite_master' WHERE type='table'");
    const SQLiteStoredRow row(statement, kSQLiteComponent);
    std::set<std::string> names;
    while (statement.step())
        names.insert(row.text(0));
    return names;
}

std::optional<int64_t> SQLite::rowId(const std::string& table, const std::string& column, const std::string& value) {
    SQLiteStatement statement(_handle);
    statement.prepare("SELECT rowid FROM " + table + " WHERE " + column + "=?");
    statement.bindText(1, value);
    if (!statement.step())
        return std::nullopt;
    return SQLiteStoredRow(statement, kSQLiteComponent).int64(0);
}

} // namespace Korvid
