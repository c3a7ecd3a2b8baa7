#include "Korvid_CommitStoreErrors.h"

namespace Korvid::CommitStoreErrors {

Error noDatabase(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::noDatabase, "No database specified [" + operation + "].");
}

Error noState(const std::string& component, const std::string& operation) {
    return Error::make(component, domain, Code::noState, "No state specified [" + operation + "].");
}

} // namespace Korvid::CommitStoreErrors
