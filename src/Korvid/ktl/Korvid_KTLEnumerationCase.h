#pragma once

#include <memory>
#include <string>

namespace Korvid {

// One case of a KTL enumeration.
class KTLEnumerationCase {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLEnumerationCase(Private, std::string name, std::string documentation);

    // Checks nothing.
    static std::shared_ptr<KTLEnumerationCase> make(std::string name, std::string documentation);

    const std::string& name() const { return _name; }
    const std::string& documentation() const { return _documentation; }
    // ".Red": the case as a literal writes it.
    std::string representation() const;

private:
    std::string _name;
    std::string _documentation;
};

} // namespace Korvid
