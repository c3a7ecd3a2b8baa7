// The raiser of a file that lacks the tables of a document database.
#include "Korvid_SQLiteTableAttachmentErrors.h"

namespace Korvid::SQLiteTableAttachmentErrors {

Error schemaNotCompatible(const std::string& component, const std::string& operation,
                          const std::filesystem::path& path) {
    return Error::make(component, domain, Code::schemaNotCompatible,
                       "The SQL schema of " + path.native() + " is not compatible with attachments [" + operation +
                           "].");
}

} // namespace Korvid::SQLiteTableAttachmentErrors
