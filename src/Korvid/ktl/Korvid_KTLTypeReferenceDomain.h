#pragma once

#include <cstdint>

namespace Korvid {

// What a KTL type reference names. The numbers are stored by the KTL stream
// layout, so they never change; StringHelper::ktlTypeReferenceDomainName names them.
enum class KTLTypeReferenceDomain : int32_t {
    Any = 0,
    Primitive = 1,
    Concept = 2,
    Club = 3,
    AnyConcept = 4,
    Enumeration = 5,
    Structure = 6,
};

} // namespace Korvid
