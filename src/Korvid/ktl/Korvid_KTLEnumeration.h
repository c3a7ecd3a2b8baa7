#pragma once

#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// An enumeration as KTL declares it: its name, its cases in declared order
// and its documentation.
class KTLEnumeration {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLEnumeration(Private, TypeName typeName, std::vector<std::shared_ptr<KTLEnumerationCase>> members,
                   std::string documentation, const UUId& runtimeId);

    // Checks nothing.
    static std::shared_ptr<KTLEnumeration> make(TypeName typeName,
                                                std::vector<std::shared_ptr<KTLEnumerationCase>> members,
                                                std::string documentation, const UUId& runtimeId);

    const TypeName& typeName() const { return _typeName; }
    const std::vector<std::shared_ptr<KTLEnumerationCase>>& members() const { return _members; }
    const std::string& documentation() const { return _documentation; }
    const std::shared_ptr<KTLTypeReference>& typeReference() const { return _typeReference; }
    const UUId& runtimeId() const { return _runtimeId; }
    // Assigned once the declaration has been registered.
    void setRuntimeId(const UUId& runtimeId) { _runtimeId = runtimeId; }
    // The qualified name.
    std::string representation() const;

private:
    TypeName _typeName;
    std::vector<std::shared_ptr<KTLEnumerationCase>> _members;
    std::string _documentation;
    std::shared_ptr<KTLTypeReference> _typeReference;
    UUId _runtimeId;
};

} // namespace Korvid
