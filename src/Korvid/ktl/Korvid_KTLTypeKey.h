/*
 * Declares the key type, whose element is a reference to a named type, and whose three printing
 * overrides share one private template.
 */
#pragma once

#include "Korvid_KTLType.h"
#include "Korvid_KTLTypeReference.h"

#include <memory>
#include <string>

namespace Korvid {

// key<element>: a key over a concept, a club or any_concept.
class KTLTypeKey final : public KTLType {
    struct Private {
        explicit Private() = default;
    };

public:
    // Taking a KTLTypeReference rather than any KTLType means that a composite such as a vector
    // cannot be passed as the element.
    KTLTypeKey(Private, std::shared_ptr<KTLTypeReference> elementType);

    // Checks nothing.
    static std::shared_ptr<KTLTypeKey> make(std::shared_ptr<KTLTypeReference> elementType);

    const std::shared_ptr<KTLTypeReference>& elementType() const { return _elementType; }

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const override;

private:
    // Print is called with the element pointer and returns its text.
    template <class Print> std::string text(const Print& print) const;

    std::shared_ptr<KTLTypeReference> _elementType;
};

} // namespace Korvid
