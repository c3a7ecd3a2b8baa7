#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_ValueScalar.h"

#include <string>

namespace Korvid {

class TypeBlobId;

// The blob_id value (code 12); its text is the 40 hex digits of the id.
class ValueBlobId final : public ValueScalar<ValueBlobId, BlobId, TypeBlobId, TypeCode::BlobId> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();

    const BlobId& blobId() const { return value(); }
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueBlobId, BlobId, TypeBlobId, TypeCode::BlobId>;

} // namespace Korvid
