#pragma once

#include "Korvid_Logger.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Korvid {

// Keeps every accepted message as "NAME:message", oldest first. The commit
// database server logs from several client threads at once, so appends and
// reads are serialised.
class LoggerReport : public Logger {
public:
    explicit LoggerReport(uint8_t level);

    static std::shared_ptr<LoggerReport> make(uint8_t level);

    // A copy: a reader never races a thread that appends.
    std::vector<std::string> messages() const;

protected:
    void _log(uint8_t level, const std::string& message) override;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _messages;
};

} // namespace Korvid
