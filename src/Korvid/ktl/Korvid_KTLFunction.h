#pragma once

#include "Korvid_KTLFunctionPrototype.h"

#include <memory>
#include <string>

namespace Korvid {

// A function of a KTL function pool.
class KTLFunction {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLFunction(Private, std::shared_ptr<KTLFunctionPrototype> prototype, std::string documentation);

    // Checks nothing.
    static std::shared_ptr<KTLFunction> make(std::shared_ptr<KTLFunctionPrototype> prototype,
                                             std::string documentation);

    const std::shared_ptr<KTLFunctionPrototype>& prototype() const { return _prototype; }
    const std::string& documentation() const { return _documentation; }

private:
    std::shared_ptr<KTLFunctionPrototype> _prototype;
    std::string _documentation;
};

} // namespace Korvid
