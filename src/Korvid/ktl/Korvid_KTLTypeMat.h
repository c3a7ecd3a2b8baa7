/*
 * Declares the matrix type: an element reference and two sizes that stay fixed after construction,
 * printed by three overrides sharing one private template.
 */
#pragma once

#include "Korvid_KTLType.h"
#include "Korvid_KTLTypeReference.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// mat<element, columns, rows>.
class KTLTypeMat final : public KTLType {
    struct Private {
        explicit Private() = default;
    };

public:
    // The element has to be a KTLTypeReference, so composites are ruled out by the compiler, while
    // the sizes are unrestricted.
    KTLTypeMat(Private, std::shared_ptr<KTLTypeReference> elementType, uint64_t columns, uint64_t rows);

    // Checks nothing.
    static std::shared_ptr<KTLTypeMat> make(std::shared_ptr<KTLTypeReference> elementType, uint64_t columns,
                                            uint64_t rows);

    const std::shared_ptr<KTLTypeReference>& elementType() const { return _elementType; }
    uint64_t columns() const { return _columns; }
    uint64_t rows() const { return _rows; }

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const override;

private:
    // Takes a function that prints the element; the sizes need none, as they read the same in
    // every naming style.
    template <class Print> std::string text(const Print& print) const;

    std::shared_ptr<KTLTypeReference> _elementType;
    uint64_t _columns;
    uint64_t _rows;
};

} // namespace Korvid
