#pragma once

#include "Korvid_KTLTypeReference.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>

namespace Korvid {

// A concept as KTL declares it: its name, its parent (the "is a" clause, null
// when it has none) and its documentation.
class KTLConcept {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLConcept(Private, TypeName typeName, std::shared_ptr<KTLTypeReference> parent, std::string documentation,
               const UUId& runtimeId);

    // Checks nothing.
    static std::shared_ptr<KTLConcept> make(TypeName typeName, std::shared_ptr<KTLTypeReference> parent,
                                            std::string documentation, const UUId& runtimeId);

    const TypeName& typeName() const { return _typeName; }
    const std::shared_ptr<KTLTypeReference>& parent() const { return _parent; }
    const std::string& documentation() const { return _documentation; }
    const std::shared_ptr<KTLTypeReference>& typeReference() const { return _typeReference; }
    const UUId& runtimeId() const { return _runtimeId; }
    // Assigned once the declaration has been registered.
    void setRuntimeId(const UUId& runtimeId) { _runtimeId = runtimeId; }
    // The qualified name.
    std::string representation() const;

private:
    TypeName _typeName;
    std::shared_ptr<KTLTypeReference> _parent;
    std::string _documentation;
    std::shared_ptr<KTLTypeReference> _typeReference;
    UUId _runtimeId;
};

} // namespace Korvid
