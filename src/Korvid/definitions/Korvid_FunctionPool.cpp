/*
 * Keeps functions in a hash map keyed by the name in each function's prototype. A pool is meant to
 * be built through make, which refuses a bad name or documentation before anything is allocated;
 * the constructor itself checks nothing. Lookups by name go through query, and check only turns
 * its null into an error.
 */
#include "Korvid_FunctionPool.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_Function.h"
#include "Korvid_FunctionErrors.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_ReservedWords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"

namespace Korvid {

namespace {
const std::string kFunctionPoolComponent = "Korvid.FunctionPool";
} // namespace

FunctionPool::FunctionPool(Private, const UUId& uuid, std::string name, std::string documentation)
    : _uuid(uuid), _name(std::move(name)), _documentation(std::move(documentation)) {}

std::shared_ptr<FunctionPool> FunctionPool::make(const UUId& uuid, const std::string& name,
                                                 const std::string& documentation) {
    if (!ReservedWords::isValidFunctionPoolName(name))
        throw TypeErrors::invalidIdentifier(kFunctionPoolComponent, "make", "function pool", name);
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kFunctionPoolComponent);
    return std::make_shared<FunctionPool>(Private{}, uuid, name, documentation);
}

void FunctionPool::add(const std::shared_ptr<Function>& function) {
    if (!function)
        throw ContainerErrors::unexpectedNullValue(kFunctionPoolComponent, "add");
    const std::string& name = function->prototype()->name();
    // emplace leaves the map untouched when the key is present, so the failed insert is itself the
    // duplicate test: adding a second "sum" throws and the first stays registered.
    if (!_functions.emplace(name, function).second)
        throw FunctionErrors::alreadyRegistered(kFunctionPoolComponent, name);
}

std::shared_ptr<Function> FunctionPool::query(const std::string& name) const {
    const auto found = _functions.find(name);
    // Null can only mean absent here, because add refuses null functions.
    return found == _functions.end() ? nullptr : found->second;
}

std::shared_ptr<Function> FunctionPool::check(const std::string& name) const {
    auto function = query(name);
    if (!function)
        throw FunctionErrors::unregisteredFunction(kFunctionPoolComponent, name);
    return function;
}

std::vector<std::shared_ptr<Function>> FunctionPool::functions() const {
    std::vector<std::shared_ptr<Function>> result;
    result.reserve(_functions.size());
    for (const auto& entry : _functions)
        result.push_back(entry.second);
    return result;
}

} // namespace Korvid
