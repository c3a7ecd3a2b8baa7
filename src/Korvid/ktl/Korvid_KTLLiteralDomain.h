#pragma once

#include <cstdint>

namespace Korvid {

// The kind of a scalar literal. The numbers are stored by the KTL stream
// layout, so they never change; StringHelper::ktlLiteralDomainName names them.
enum class KTLLiteralDomain : int32_t {
    None = 0,
    Boolean = 1,
    Integer = 2,
    Float = 3,
    Double = 4,
    String = 5,
    UUId = 6,
    EnumerationCase = 7,
};

} // namespace Korvid
