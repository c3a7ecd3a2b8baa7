#pragma once

#include "Korvid_TypeKindForms.h"

#include <cstdint>

namespace Korvid {

// The kind bytes of type expressions in the KTL stream layout (not the type
// codes): one per composite kind of the table, then the references. Stored,
// so they never change.
enum KTLStreamKind : uint8_t {
    KTLStreamKindKey = 0,
    KTLStreamKindVec = 1,
    KTLStreamKindMat = 2,
    KTLStreamKindTuple = 3,
    KTLStreamKindOptional = 4,
    KTLStreamKindVector = 5,
    KTLStreamKindSet = 6,
    KTLStreamKindMap = 7,
    KTLStreamKindVariant = 8,
    KTLStreamKindXArray = 9,
    KTLStreamKindReference = 10,
};

// A composite kind added to the table needs a byte here.
inline constexpr unsigned ktlStreamCompositeKinds = 0
#define KORVID_KTL_COUNT_COMPOSITE(Name) +1
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) KORVID_IF_COMPOSITE_##Ktl(KORVID_KTL_COUNT_COMPOSITE, Name)
#include "Korvid_TypeKinds.def"
#undef KORVID_KTL_COUNT_COMPOSITE
    ;
static_assert(ktlStreamCompositeKinds == KTLStreamKindReference);

} // namespace Korvid
