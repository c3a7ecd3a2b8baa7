#pragma once

#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class Function;

// A named collection of functions, registered under a uuid and keyed by the
// names of the functions' prototypes. It only grows. `add` must not run
// while another operation uses the same pool.
class FunctionPool {
    struct Private {
        explicit Private() = default;
    };

public:
    FunctionPool(Private, const UUId& uuid, std::string name, std::string documentation);

    // An empty pool; checks the pool name, then the documentation.
    static std::shared_ptr<FunctionPool> make(const UUId& uuid, const std::string& name,
                                              const std::string& documentation);

    // A second function under a name already held is refused; the first stays.
    void add(const std::shared_ptr<Function>& function);
    // Exact, case-sensitive lookups: null when absent, or
    // FunctionErrors::unregisteredFunction.
    std::shared_ptr<Function> query(const std::string& name) const;
    std::shared_ptr<Function> check(const std::string& name) const;
    // Every function once, in no defined order.
    std::vector<std::shared_ptr<Function>> functions() const;

    const UUId& uuid() const { return _uuid; }
    const std::string& name() const { return _name; }
    const std::string& documentation() const { return _documentation; }

private:
    UUId _uuid;
    std::string _name;
    std::string _documentation;
    std::unordered_map<std::string, std::shared_ptr<Function>> _functions;
};

} // namespace Korvid
