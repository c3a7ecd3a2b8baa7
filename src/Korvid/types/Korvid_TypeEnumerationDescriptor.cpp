/*
 * Gathers the cases of an enumeration in a vector, for their order, and in a map, to spot repeated
 * names; both point to the same case objects. addCase runs each check before touching either
 * container, so a refused case leaves the two in step. A case's position in the vector becomes its
 * index once TypeEnumeration copies the list.
 */
#include "Korvid_TypeEnumerationDescriptor.h"

#include "Korvid_ReservedWords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeErrors.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kTypeEnumerationDescriptorComponent = "Korvid.TypeEnumerationDescriptor";

// A case's index is one byte.
constexpr std::size_t kMaxCases = 256;

} // namespace

TypeEnumerationDescriptor::TypeEnumerationDescriptor(std::string name, std::string documentation)
    : _name(std::move(name)), _documentation(std::move(documentation)) {}

std::shared_ptr<TypeEnumerationDescriptor> TypeEnumerationDescriptor::make(std::string name,
                                                                           std::string documentation) {
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kTypeEnumerationDescriptorComponent);
    return std::make_shared<TypeEnumerationDescriptor>(std::move(name), std::move(documentation));
}

void TypeEnumerationDescriptor::addCase(const std::string& name, const std::string& documentation) {
    if (!ReservedWords::isValidCaseName(name))
        throw TypeErrors::invalidIdentifier(kTypeEnumerationDescriptorComponent, "addCase", "case", name);
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kTypeEnumerationDescriptorComponent);
    // With 255 cases one more is accepted and gets index 255; with 256 the next is refused, as
    // index 256 would not fit.
    if (_cases.size() >= kMaxCases)
        throw TypeErrors::tooManyCases(kTypeEnumerationDescriptorComponent);
    if (_casesByName.count(name) != 0)
        throw TypeErrors::caseAlreadyDefined(kTypeEnumerationDescriptorComponent, name);
    auto enumerationCase = TypeEnumerationCase::make(name, documentation);
    // Appending keeps declaration order. The vector takes a copy of the pointer, so the move into
    // the map below must come last.
    _cases.push_back(enumerationCase);
    _casesByName.emplace(name, std::move(enumerationCase));
}

std::string TypeEnumerationDescriptor::description() const {
    std::vector<std::string> names;
    names.reserve(_cases.size());
    for (const auto& c : _cases)
        names.push_back(c->representation());
    return StringHelper::valueDescription("{" + StringHelper::join(names, ", ") + "}", _name);
}

} // namespace Korvid
