/*
 * Holds the functions of one pool twice: in a vector that keeps registration order and in a hash
 * map that answers lookups by name. The add method writes both after its checks, so the two hold
 * the same functions. Lookups read the map alone, and check builds on query, turning its null into
 * an error.
 */
#include "Korvid_AttachmentFunctionPool.h"

#include "Korvid_AttachmentFunction.h"
#include "Korvid_AttachmentFunctionErrors.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_ReservedWords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"

namespace Korvid {

namespace {
const std::string kAttachmentFunctionPoolComponent = "Korvid.AttachmentFunctionPool";
} // namespace

// Public so that std::make_shared can reach it, while the Private argument, which only this class
// can name, keeps make as the way in. It checks nothing itself.
AttachmentFunctionPool::AttachmentFunctionPool(Private, const UUId& uuid, std::string name, std::string documentation)
    : _uuid(uuid), _name(std::move(name)), _documentation(std::move(documentation)) {}

std::shared_ptr<AttachmentFunctionPool> AttachmentFunctionPool::make(const UUId& uuid, const std::string& name,
                                                                     const std::string& documentation) {
    if (!ReservedWords::isValidFunctionPoolName(name))
        throw TypeErrors::invalidIdentifier(kAttachmentFunctionPoolComponent, "make", "attachment function pool", name);
    if (!StringHelper::isValidDocumentation(documentation))
        throw TypeErrors::invalidDocumentation(kAttachmentFunctionPoolComponent);
    return std::make_shared<AttachmentFunctionPool>(Private{}, uuid, name, documentation);
}

void AttachmentFunctionPool::add(const std::shared_ptr<AttachmentFunction>& function) {
    if (!function)
        throw ContainerErrors::unexpectedNullValue(kAttachmentFunctionPoolComponent, "add");
    const std::string& name = function->prototype()->name();
    // Tested before either container changes, so a refused function leaves both as they were:
    // adding "f" twice raises on the second call and functions() still lists one entry.
    if (_index.count(name))
        throw AttachmentFunctionErrors::alreadyRegistered(kAttachmentFunctionPoolComponent, name);
    _functions.push_back(function);
    _index.emplace(name, function);
}

std::shared_ptr<AttachmentFunction> AttachmentFunctionPool::query(const std::string& name) const {
    const auto found = _index.find(name);
    // A null result means the name is absent, since add refuses null functions.
    return found == _index.end() ? nullptr : found->second;
}

std::shared_ptr<AttachmentFunction> AttachmentFunctionPool::check(const std::string& name) const {
    auto function = query(name);
    if (!function)
        throw AttachmentFunctionErrors::unregisteredFunction(kAttachmentFunctionPoolComponent, name);
    return function;
}

} // namespace Korvid
