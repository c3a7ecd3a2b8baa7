#pragma once

#include "Korvid_Error.h"

#include <string>

// The errors of a remote flat database client.
namespace Korvid::DatabaseRemoteErrors {

inline const std::string domain = "DatabaseRemoteErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    noCurrentDatabase = 0,
    notADatabaseName = 1,
};

// Code 0: "No current database [<context>]."
Error noCurrentDatabase(const std::string& component, const std::string& context);
// Code 1: "'<name>' is not a database name of the repository [<context>]."
Error notADatabaseName(const std::string& component, const std::string& context, const std::string& name);

} // namespace Korvid::DatabaseRemoteErrors
