// The raisers of document databases as files: paths taken, missing or naming no file, missing blobs, versions,
// definitions.
#include "Korvid_DatabaseErrors.h"

namespace Korvid::DatabaseErrors {

// Builds Error values from the shared domain, a fixed code and a message, with the operation in
// brackets where the raiser takes one. Nothing is thrown here: the caller writes the throw in
// front of the call.
Error fileExists(const std::string& component, const std::string& operation, const std::filesystem::path& path) {
    return Error::make(component, domain, Code::fileExists, "file " + path.native() + " exists [" + operation + "].");
}

Error noSuchFile(const std::string& component, const std::string& operation, const std::filesystem::path& path) {
    return Error::make(component, domain, Code::noSuchFile, "no such file " + path.native() + " [" + operation + "].");
}

// The path stands in quotes because it may be empty, which would otherwise leave a gap in the
// message.
Error noFileName(const std::string& component, const std::string& operation, const std::filesystem::path& path) {
    return Error::make(component, domain, Code::noFileName,
                       "the path '" + path.native() +
                           "' names no file: SQLite keeps such a database only until it is closed (createInMemory "
                           "makes one in memory) [" + operation + "].");
}

Error missingBlob(const std::string& component, const BlobId& blobId) {
    return Error::make(component, domain, Code::missingBlob, "Missing blob " + blobId.encoded() + ".");
}

// Both versions are plain strings, so swapped arguments still compile. Expected "2", found "1" and
// operation "open" read "expected database version 2, got 1 [open]."
Error versionMismatch(const std::string& component, const std::string& operation, const std::string& expected,
                      const std::string& found) {
    return Error::make(component, domain, Code::versionMismatch,
                       "expected database version " + expected + ", got " + found + " [" + operation + "].");
}

// The subject comes before the operation here, whereas versionMismatch and the path raisers take
// the operation right after the component.
Error definitionsMissing(const std::string& component, const std::string& subject, const std::string& operation) {
    return Error::make(component, domain, Code::definitionsMissing,
                       "The database definitions doesn't contains the definitions of " + subject + " [" + operation +
                           "].");
}

} // namespace Korvid::DatabaseErrors
