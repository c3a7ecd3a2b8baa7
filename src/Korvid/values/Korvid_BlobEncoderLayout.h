#pragma once

#include "Korvid_BlobLayout.h"

#include <memory>

namespace Korvid {

class Type;

// The bridge from a blob layout to the type system: the scalar type of one
// component and the type of the value one element carries (the component
// type itself for one component, else vec<component type, components>).
// Immutable; may be shared.
class BlobEncoderLayout {
    struct Private {
        explicit Private() = default;
    };

public:
    BlobEncoderLayout(Private, BlobLayout blobLayout, std::shared_ptr<Type> elementType, std::shared_ptr<Type> type);

    static std::shared_ptr<BlobEncoderLayout> make(BlobLayout blobLayout);
    // The process-wide scalar type of one component; "half" is carried as
    // its raw 16 bits, uint16. A value outside the eleven data types panics.
    static std::shared_ptr<Type> elementType_(BlobLayout::DataType dataType);

    const BlobLayout& blobLayout() const { return _blobLayout; }
    const std::shared_ptr<Type>& elementType() const { return _elementType; }
    const std::shared_ptr<Type>& type() const { return _type; }

private:
    BlobLayout _blobLayout;
    std::shared_ptr<Type> _elementType;
    std::shared_ptr<Type> _type;
};

} // namespace Korvid
