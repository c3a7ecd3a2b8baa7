#pragma once

#include "Korvid_KTLFunction.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// A function pool as KTL declares it, found by its uuid.
class KTLFunctionPool {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLFunctionPool(Private, UUId uuid, std::string name, std::vector<std::shared_ptr<KTLFunction>> functions,
                    std::string documentation);

    // Checks nothing.
    static std::shared_ptr<KTLFunctionPool>
    make(UUId uuid, std::string name, std::vector<std::shared_ptr<KTLFunction>> functions, std::string documentation);

    const UUId& uuid() const { return _uuid; }
    const std::string& name() const { return _name; }
    const std::vector<std::shared_ptr<KTLFunction>>& functions() const { return _functions; }
    const std::string& documentation() const { return _documentation; }

private:
    UUId _uuid;
    std::string _name;
    std::vector<std::shared_ptr<KTLFunction>> _functions;
    std::string _documentation;
};

} // namespace Korvid
