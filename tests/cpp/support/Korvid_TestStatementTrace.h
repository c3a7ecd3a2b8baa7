#pragma once

// Watches the statements one SQLite connection starts, through the
// library's own trace: how many, and a call of the test's own when one of
// a given text starts (before it takes any lock).

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>

namespace KorvidTest {

class StatementTrace {
public:
    explicit StatementTrace(sqlite3* handle) : _handle(handle) {
        sqlite3_trace_v2(_handle, SQLITE_TRACE_STMT, &StatementTrace::traced, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(_handle, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // Statements started since the last reset.
    uint64_t count() const { return _count; }
    void reset() { _count = 0; }
    // `call` runs once, as the next statement of this text starts.
    void onceAt(const std::string& sql, std::function<void()> call) {
        _at = sql;
        _call = std::move(call);
    }

private:
    static int traced(unsigned, void* context, void*, void* text) {
        auto& trace = *static_cast<StatementTrace*>(context);
        ++trace._count;
        if (trace._call && trace._at == static_cast<const char*>(text)) {
            auto call = std::move(trace._call);
            trace._call = nullptr;
            call();
        }
        return 0;
    }

    sqlite3* _handle;
    uint64_t _count = 0;
    std::string _at;
    std::function<void()> _call;
};

} // namespace KorvidTest
