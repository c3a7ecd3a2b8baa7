#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_Error.h"

#include <filesystem>
#include <string>

// The raisers of the document databases as files: paths taken, missing or
// naming no file,
// blobs a document names but the store lacks, format versions, definitions.
namespace Korvid::DatabaseErrors {

inline const std::string domain = "DatabaseErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    fileExists = 0,
    noSuchFile = 1,
    noFileName = 2,
    missingBlob = 11,
    versionMismatch = 20,
    definitionsMissing = 30,
};

Error fileExists(const std::string& component, const std::string& operation, const std::filesystem::path& path);
Error noSuchFile(const std::string& component, const std::string& operation, const std::filesystem::path& path);
// A path SQLite takes for no file at all (the empty one, ":memory:"): what a
// database there holds is gone at its close.
Error noFileName(const std::string& component, const std::string& operation, const std::filesystem::path& path);
Error missingBlob(const std::string& component, const BlobId& blobId);
Error versionMismatch(const std::string& component, const std::string& operation, const std::string& expected,
                      const std::string& found);
Error definitionsMissing(const std::string& component, const std::string& subject, const std::string& operation);

} // namespace Korvid::DatabaseErrors
