#pragma once

#include "Korvid_StreamSizing.h"
#include "Korvid_TypeCode.h"

#include <cstdint>
#include <memory>

namespace Korvid {

class Type;

// Whether every value of a type has the same encoded size, and that size as
// a codec's sizing counts it. Only the type is examined, never a value.
class TypeSizer {
public:
    // True for bool to uuid, vec, mat, enum, and tuples and structures whose
    // members are all sized (the empty tuple included).
    static bool isSized(const std::shared_ptr<Type>& type);
    // Raises TypeErrors::notFixedSize when the type is not sized.
    static uint64_t sizeOf(const std::shared_ptr<Type>& type, const StreamSizing& sizing);
    // An array of `count` values of the numeric kind `code` (uint8 to
    // double); other codes raise PanicErrors::unhandledTypeCode.
    static uint64_t sizeOfArray(TypeCode code, uint64_t count, const StreamSizing& sizing);
};

} // namespace Korvid
