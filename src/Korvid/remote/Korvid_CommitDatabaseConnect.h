#pragma once

#include <memory>
#include <string>

namespace Korvid {

class CommitDatabase;

// The commit database facade over a commit database server.
class CommitDatabaseConnect {
public:
    // Over TCP (connect within 2 seconds) or a UNIX-domain socket.
    static std::shared_ptr<CommitDatabase> connect(const std::string& host, const std::string& service);
    static std::shared_ptr<CommitDatabase> connectLocal(const std::string& path);
};

} // namespace Korvid
