#pragma once

#include "Korvid_KTLTypeReference.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// A club as KTL declares it: its name, the concepts it gathers (one reference
// per membership, in declaration order) and its documentation.
class KTLClub {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLClub(Private, TypeName typeName, std::vector<std::shared_ptr<KTLTypeReference>> members,
            std::string documentation, const UUId& runtimeId);

    // Checks nothing.
    static std::shared_ptr<KTLClub> make(TypeName typeName, std::vector<std::shared_ptr<KTLTypeReference>> members,
                                         std::string documentation, const UUId& runtimeId);

    const TypeName& typeName() const { return _typeName; }
    const std::vector<std::shared_ptr<KTLTypeReference>>& members() const { return _members; }
    const std::string& documentation() const { return _documentation; }
    const std::shared_ptr<KTLTypeReference>& typeReference() const { return _typeReference; }
    const UUId& runtimeId() const { return _runtimeId; }
    // Assigned once the declaration has been registered.
    void setRuntimeId(const UUId& runtimeId) { _runtimeId = runtimeId; }
    // The qualified name.
    std::string representation() const;

private:
    TypeName _typeName;
    std::vector<std::shared_ptr<KTLTypeReference>> _members;
    std::string _documentation;
    std::shared_ptr<KTLTypeReference> _typeReference;
    UUId _runtimeId;
};

} // namespace Korvid
