/*
 * Declares the map type: two shared member types, fixed at construction, and printing overrides
 * that go through one private template.
 */
#pragma once

#include "Korvid_KTLType.h"

#include <memory>
#include <string>

namespace Korvid {

// map<key, element>.
class KTLTypeMap final : public KTLType {
    struct Private {
        explicit Private() = default;
    };

public:
    // The key may be any KTLType here, not just a KTLTypeKey. Both parameters have the same type,
    // so swapped arguments would compile and give a different map.
    KTLTypeMap(Private, std::shared_ptr<KTLType> keyType, std::shared_ptr<KTLType> elementType);

    // Checks nothing.
    static std::shared_ptr<KTLTypeMap> make(std::shared_ptr<KTLType> keyType, std::shared_ptr<KTLType> elementType);

    const std::shared_ptr<KTLType>& keyType() const { return _keyType; }
    const std::shared_ptr<KTLType>& elementType() const { return _elementType; }

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const override;

private:
    template <class Print> std::string text(const Print& print) const;

    std::shared_ptr<KTLType> _keyType;
    std::shared_ptr<KTLType> _elementType;
};

} // namespace Korvid
