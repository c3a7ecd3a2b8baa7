/*
 * Couples a name space value with the shared spans of its name and uuid in the source, fixed once
 * make has returned.
 */
#pragma once

#include "Korvid_KTLSourceSpan.h"
#include "Korvid_NameSpace.h"

#include <memory>
#include <string>

namespace Korvid {

// Where a name space header stands: its name token and its uuid (braces included).
class KTLSourceNameSpace {
    // The tag lets make_shared call a public constructor while other code, unable to name or
    // brace-initialise it, has to go through make.
    struct Private {
        explicit Private() = default;
    };

public:
    KTLSourceNameSpace(Private, NameSpace nameSpace, std::shared_ptr<KTLSourceSpan> nameSpan,
                       std::shared_ptr<KTLSourceSpan> uuidSpan);

    static std::shared_ptr<KTLSourceNameSpace> make(NameSpace nameSpace, std::shared_ptr<KTLSourceSpan> nameSpan,
                                                    std::shared_ptr<KTLSourceSpan> uuidSpan);

    const NameSpace& nameSpace() const { return _nameSpace; }
    const std::shared_ptr<KTLSourceSpan>& nameSpan() const { return _nameSpan; }
    const std::shared_ptr<KTLSourceSpan>& uuidSpan() const { return _uuidSpan; }

private:
    // Held by value, so the record stays usable on its own.
    NameSpace _nameSpace;
    std::shared_ptr<KTLSourceSpan> _nameSpan;
    std::shared_ptr<KTLSourceSpan> _uuidSpan;
};

} // namespace Korvid
