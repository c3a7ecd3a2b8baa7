#pragma once

#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

class AttachmentFunction;

// A named collection of attachment functions, registered under a uuid and
// keyed by the names of the functions' prototypes. It is filled right after
// make and only read afterwards.
class AttachmentFunctionPool {
    struct Private {
        explicit Private() = default;
    };

public:
    AttachmentFunctionPool(Private, const UUId& uuid, std::string name, std::string documentation);

    // An empty pool; checks the pool name, then the documentation.
    static std::shared_ptr<AttachmentFunctionPool> make(const UUId& uuid, const std::string& name,
                                                        const std::string& documentation);

    // A second function under a name already held is refused; the first stays.
    void add(const std::shared_ptr<AttachmentFunction>& function);
    // Exact, case-sensitive lookups: null when absent, or
    // AttachmentFunctionErrors::unregisteredFunction.
    std::shared_ptr<AttachmentFunction> query(const std::string& name) const;
    std::shared_ptr<AttachmentFunction> check(const std::string& name) const;
    // In registration order.
    const std::vector<std::shared_ptr<AttachmentFunction>>& functions() const { return _functions; }

    const UUId& uuid() const { return _uuid; }
    const std::string& name() const { return _name; }
    const std::string& documentation() const { return _documentation; }

private:
    UUId _uuid;
    std::string _name;
    std::string _documentation;
    std::vector<std::shared_ptr<AttachmentFunction>> _functions;
    std::unordered_map<std::string, std::shared_ptr<AttachmentFunction>> _index;
};

} // namespace Korvid
