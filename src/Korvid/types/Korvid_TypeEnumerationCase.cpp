/*
 * Stores a case's name and documentation unchecked, as the caller passes them, and shows the name
 * with a leading dot, so red becomes ".red".
 */
#include "Korvid_TypeEnumerationCase.h"

#include <utility>

namespace Korvid {

TypeEnumerationCase::TypeEnumerationCase(std::string name, std::string documentation)
    : _name(std::move(name)), _documentation(std::move(documentation)) {}

std::shared_ptr<TypeEnumerationCase> TypeEnumerationCase::make(std::string name, std::string documentation) {
    return std::make_shared<TypeEnumerationCase>(std::move(name), std::move(documentation));
}

std::string TypeEnumerationCase::representation() const { return "." + _name; }

} // namespace Korvid
