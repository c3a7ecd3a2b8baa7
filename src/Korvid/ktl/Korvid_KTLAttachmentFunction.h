#pragma once

#include "Korvid_KTLFunctionPrototype.h"

#include <memory>
#include <string>

namespace Korvid {

// A function of a KTL attachment function pool; mutable when it changes the
// document rather than only reading it.
class KTLAttachmentFunction {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLAttachmentFunction(Private, bool isMutable, std::shared_ptr<KTLFunctionPrototype> prototype,
                          std::string documentation);

    // Checks nothing.
    static std::shared_ptr<KTLAttachmentFunction> make(bool isMutable, std::shared_ptr<KTLFunctionPrototype> prototype,
                                                       std::string documentation);

    bool isMutable() const { return _isMutable; }
    const std::shared_ptr<KTLFunctionPrototype>& prototype() const { return _prototype; }
    const std::string& documentation() const { return _documentation; }

private:
    bool _isMutable;
    std::shared_ptr<KTLFunctionPrototype> _prototype;
    std::string _documentation;
};

} // namespace Korvid
