/*
 * Declares the KTL xarray type, whose element may be any KTL type, composites included.
 */
#pragma once

#include "Korvid_KTLType.h"

#include <memory>
#include <string>

namespace Korvid {

// xarray<element>.
class KTLTypeXArray final : public KTLType {
    struct Private {
        // Explicit, so {} cannot stand for the private tag outside the class.
        explicit Private() = default;
    };

public:
    KTLTypeXArray(Private, std::shared_ptr<KTLType> elementType);

    // Checks nothing.
    static std::shared_ptr<KTLTypeXArray> make(std::shared_ptr<KTLType> elementType);

    const std::shared_ptr<KTLType>& elementType() const { return _elementType; }

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const override;

private:
    // The body is in the source file, so only code there can instantiate it.
    template <class Print> std::string text(const Print& print) const;

    std::shared_ptr<KTLType> _elementType;
};

} // namespace Korvid
