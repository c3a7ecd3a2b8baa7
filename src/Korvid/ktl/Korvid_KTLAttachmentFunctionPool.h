/*
 * Declares an immutable holder for a group of attachment functions and the uuid that identifies
 * it. Objects come from make and are shared, as are the functions they list.
 */
#pragma once

#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// An attachment function pool as KTL declares it, found by its uuid.
class KTLAttachmentFunctionPool {
    // The explicit constructor matters: without it, outside code could pass {} for the Private
    // argument and call the constructor directly.
    struct Private {
        explicit Private() = default;
    };

public:
    KTLAttachmentFunctionPool(Private, UUId uuid, std::string name,
                              std::vector<std::shared_ptr<KTLAttachmentFunction>> functions, std::string documentation);

    // Checks nothing.
    static std::shared_ptr<KTLAttachmentFunctionPool>
    make(UUId uuid, std::string name, std::vector<std::shared_ptr<KTLAttachmentFunction>> functions,
         std::string documentation);

    const UUId& uuid() const { return _uuid; }
    const std::string& name() const { return _name; }
    // A reference into the pool, valid only as long as the pool lives.
    const std::vector<std::shared_ptr<KTLAttachmentFunction>>& functions() const { return _functions; }
    const std::string& documentation() const { return _documentation; }

private:
    UUId _uuid;
    std::string _name;
    std::vector<std::shared_ptr<KTLAttachmentFunction>> _functions;
    std::string _documentation;
};

} // namespace Korvid
