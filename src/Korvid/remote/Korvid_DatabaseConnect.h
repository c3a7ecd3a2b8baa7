#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Database;

// The flat database facade over a repository server.
class DatabaseConnect {
public:
    // A database of the server, over TCP (connect within 2 seconds) or a
    // UNIX-domain socket, and the names such a server serves.
    static std::shared_ptr<Database> connect(const std::string& database, const std::string& host,
                                             const std::string& service);
    static std::shared_ptr<Database> connectLocal(const std::string& database, const std::string& path);
    static std::vector<std::string> databases(const std::string& host, const std::string& service);
    static std::vector<std::string> databasesLocal(const std::string& path);
};

} // namespace Korvid
