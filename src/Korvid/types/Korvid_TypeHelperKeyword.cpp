// The types a keyword alone names.

#include "Korvid_TypeHelper.h"

#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeVoid.h"

namespace Korvid {

// Null is a regular answer here, meaning that the code alone does not determine a type; callers
// must test for it before using the result.
std::shared_ptr<Type> TypeHelper::keywordType(TypeCode code) {
    using Result = std::shared_ptr<Type>;
    // The branches sort kinds by category. Any and AnyConcept need branches of their own, because
    // their categories, Container and ConceptLike, also hold kinds that take parameters or a
    // declaration; the null branch excludes both codes so that it does not compete with them. Each
    // branch spells out Result, since the instances have different pointer types and nullptr has
    // yet another. A new category has to be added to one of the two lists.
    return visitTypeCode(code, Overloaded{
        // The kinds a keyword alone names have one type each.
        []<class K>(K) -> Result
            requires KindOfCategory<K, TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                    TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                    TypeCategory::Blob>
        { return TypeClass<K::code>::instance(); },
        [](TypeKind<TypeCode::Any>) -> Result { return TypeAny::instance(); },
        [](TypeKind<TypeCode::AnyConcept>) -> Result { return TypeAnyConcept::instance(); },
        // The others take parameters or a declaration.
        []<class K>(K) -> Result
            requires(KindOfCategory<K, TypeCategory::Array, TypeCategory::Declared, TypeCategory::Key> ||
                     (K::category == TypeCategory::Container && K::code != TypeCode::Any) ||
                     (K::category == TypeCategory::ConceptLike && K::code != TypeCode::AnyConcept))
        { return nullptr; },
        [](StrayKind) -> Result { return nullptr; },
    });
}

} // namespace Korvid
