#pragma once

#include "Korvid_KTLType.h"
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeMat.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVec.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"
#include "Korvid_TypeKindForms.h"
#include "Korvid_TypeVisit.h"

#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Korvid {

// A KTL type of none of the classes below (only a stand-in can be one).
struct StrayKTLType {
    const KTLType& type;
};

// Calls f with `type` seen as its class: KTLTypeReference, or KTLType<Name>
// of a composite kind of the table; f(StrayKTLType) otherwise. A composite
// kind f has no overload for is a compile error. The classes are final, so
// the exact class decides.
template <class R = VisitResultOfF, class F>
decltype(auto) visitKTLType(const KTLType& type, F&& f) {
    const std::type_info& dynamic = typeid(type);
    if (dynamic == typeid(KTLTypeReference)) {
        KORVID_VISIT_RETURN(R, std::forward<F>(f)(static_cast<const KTLTypeReference&>(type)));
    }
#define KORVID_KTL_VISIT_COMPOSITE(Name)                                                                               \
    static_assert(std::is_final_v<KTLType##Name>);                                                                     \
    if (dynamic == typeid(KTLType##Name)) {                                                                            \
        KORVID_VISIT_RETURN(R, std::forward<F>(f)(static_cast<const KTLType##Name&>(type)));                           \
    }
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) KORVID_IF_COMPOSITE_##Ktl(KORVID_KTL_VISIT_COMPOSITE, Name)
#include "Korvid_TypeKinds.def"
#undef KORVID_KTL_VISIT_COMPOSITE
    KORVID_VISIT_RETURN(R, std::forward<F>(f)(StrayKTLType{type}));
}

} // namespace Korvid
