#pragma once

#include "Korvid_KTLType.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvid {

// A function signature: its name, its (name, type) parameters in order and
// its return type.
class KTLFunctionPrototype {
    struct Private {
        explicit Private() = default;
    };

public:
    using Parameter = std::pair<std::string, std::shared_ptr<KTLType>>;
    using Parameters = std::vector<Parameter>;

    KTLFunctionPrototype(Private, std::string name, Parameters parameters, std::shared_ptr<KTLType> returnType);

    // Checks nothing.
    static std::shared_ptr<KTLFunctionPrototype> make(std::string name, Parameters parameters,
                                                      std::shared_ptr<KTLType> returnType);

    const std::string& name() const { return _name; }
    const Parameters& parameters() const { return _parameters; }
    const std::shared_ptr<KTLType>& returnType() const { return _returnType; }

private:
    std::string _name;
    Parameters _parameters;
    std::shared_ptr<KTLType> _returnType;
};

} // namespace Korvid
