#pragma once

#include "Korvid_FunctionErrors.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_UUId.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// The shape both kinds of remote function pool share: identity, name,
// documentation, the functions in the order the service described them, and
// an index by prototype name in which the first of equal names wins.
// Immutable once made.
template <class Function>
class ServiceRemotePoolOf {
public:
    using Functions = std::vector<std::shared_ptr<Function>>;

    ServiceRemotePoolOf(const UUId& uuid, std::string name, Functions functions, std::string documentation)
        : _uuid(uuid), _name(std::move(name)), _documentation(std::move(documentation)),
          _functions(std::move(functions)) {
        for (const auto& function : _functions)
            _index.emplace(function->prototype()->name(), function);
    }

    // Every function, repeated names included.
    const Functions& functions() const { return _functions; }
    // Null for a name the pool lacks.
    std::shared_ptr<Function> query(const std::string& name) const {
        const auto found = _index.find(name);
        return found == _index.end() ? nullptr : found->second;
    }

    const UUId& uuid() const { return _uuid; }
    const std::string& name() const { return _name; }
    const std::string& documentation() const { return _documentation; }

protected:
    // FunctionErrors 1 "unregistered function <name>." under `component`.
    std::shared_ptr<Function> checkIn(const std::string& component, const std::string& name) const {
        auto function = query(name);
        if (!function)
            throw FunctionErrors::unregisteredFunction(component, name);
        return function;
    }

private:
    UUId _uuid;
    std::string _name;
    std::string _documentation;
    Functions _functions;
    std::map<std::string, std::shared_ptr<Function>> _index;
};

} // namespace Korvid
