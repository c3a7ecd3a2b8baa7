/*
 * Declares the KTL type of a fixed number of elements, whose element is a type reference and so
 * can never be a composite such as another vec.
 */
#pragma once

#include "Korvid_KTLType.h"
#include "Korvid_KTLTypeReference.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// vec<element, size>.
class KTLTypeVec final : public KTLType {
    struct Private {
        // Explicit, so {} cannot stand for the private tag outside the class.
        explicit Private() = default;
    };

public:
    KTLTypeVec(Private, std::shared_ptr<KTLTypeReference> elementType, uint64_t size);

    // Checks nothing.
    static std::shared_ptr<KTLTypeVec> make(std::shared_ptr<KTLTypeReference> elementType, uint64_t size);

    const std::shared_ptr<KTLTypeReference>& elementType() const { return _elementType; }
    uint64_t size() const { return _size; }

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const override;

private:
    template <class Print> std::string text(const Print& print) const;

    std::shared_ptr<KTLTypeReference> _elementType;
    // Any 64-bit value is stored, zero included.
    uint64_t _size;
};

} // namespace Korvid
