/*
 * Keeps the frozen case list of an enumeration twice: as a vector whose positions are the indices,
 * and as a map for lookup by name. The constructor fills both and no method here changes them
 * afterwards. query answers a missing name with null, while check, caseAt and index throw. index
 * and caseAt undo each other as long as names are unique and there are at most 256 cases, which
 * the descriptor's addCase ensures.
 */
#include "Korvid_TypeEnumeration.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeErrors.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kTypeEnumerationComponent = "Korvid.TypeEnumeration";

} // namespace

TypeEnumeration::TypeEnumeration(TypeName typeName, const UUId& runtimeId,
                                 const TypeEnumerationDescriptor& descriptor)
    : Type(TypeCode::Enumeration, runtimeId), _typeName(std::move(typeName)),
      _documentation(descriptor.documentation()), _cases(descriptor.cases()) {
    // emplace keeps the first case of a repeated name.
    for (const auto& c : _cases)
        _casesByName.emplace(c->name(), c);
}

TypeEnumeration::~TypeEnumeration() = default;

std::string TypeEnumeration::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::string TypeEnumeration::descriptionIn(const NameSpace& nameSpace) const {
    std::vector<std::string> names;
    names.reserve(_cases.size());
    for (const auto& c : _cases)
        names.push_back(c->representation());
    return StringHelper::valueDescription("{" + StringHelper::join(names, ", ") + "}",
                                          _typeName.representationIn(nameSpace));
}

std::shared_ptr<TypeEnumeration> TypeEnumeration::make(TypeName typeName, const UUId& runtimeId,
                                                       const std::shared_ptr<TypeEnumerationDescriptor>& descriptor) {
    // Needs a descriptor that is not null, since it is dereferenced here.
    return std::make_shared<TypeEnumeration>(std::move(typeName), runtimeId, *descriptor);
}

std::shared_ptr<TypeEnumeration> TypeEnumeration::cast(const std::shared_ptr<Type>& type) {
    if (type->typeCode() != TypeCode::Enumeration)
        throw TypeErrors::kindMismatch(kTypeEnumerationComponent, "cast", type, KTLKeywords::enumKeyword);
    // The static cast tests nothing itself; it relies on the code check above, so a type that
    // reports TypeCode::Enumeration must be a TypeEnumeration.
    return std::static_pointer_cast<TypeEnumeration>(type);
}

std::shared_ptr<TypeEnumerationCase> TypeEnumeration::query(const std::string& name) const {
    auto found = _casesByName.find(name);
    return found == _casesByName.end() ? nullptr : found->second;
}

std::shared_ptr<TypeEnumerationCase> TypeEnumeration::check(const std::string& context,
                                                            const std::string& name) const {
    auto found = _casesByName.find(name);
    if (found == _casesByName.end())
        throw TypeErrors::caseNotDefined(kTypeEnumerationComponent, context, representation(), name);
    return found->second;
}

std::shared_ptr<TypeEnumerationCase> TypeEnumeration::caseAt(const std::string& context, uint8_t index) const {
    // With three cases, index 2 is the last accepted and 3 throws; operator[] below has no bounds
    // check of its own.
    if (index >= _cases.size())
        throw TypeErrors::caseIndexNotDefined(kTypeEnumerationComponent, context, representation(), index);
    return _cases[index];
}

uint8_t TypeEnumeration::index(const std::shared_ptr<TypeEnumerationCase>& enumerationCase) const {
    const std::string& name = enumerationCase->name();
    // Scans the vector because the map stores no positions: with cases A, B, C the name C gives 2.
    // Up to 256 cases the cast to a byte loses nothing.
    for (std::size_t i = 0; i < _cases.size(); ++i)
        if (_cases[i]->name() == name)
            return static_cast<uint8_t>(i);
    throw TypeErrors::caseNotDefined(kTypeEnumerationComponent, "index", representation(), name);
}

} // namespace Korvid
